# cmake -DFUZZER=EXE -DNAME=NAME -DSEEDS=DIR -DWORK=DIR -P RunFuzz.cmake
# Runs one fuzz target for $ENV{ZQ_FUZZ_SECONDS} seconds (default 5). The corpus it grows is kept
# in WORK/corpus/NAME between runs; the seeds are only read. A finding ends the test with its file.
set(seconds 5)
if(DEFINED ENV{ZQ_FUZZ_SECONDS})
  set(seconds $ENV{ZQ_FUZZ_SECONDS})
endif()
set(corpus ${WORK}/corpus/${NAME})
set(findings ${WORK}/fuzz-findings)
file(MAKE_DIRECTORY ${corpus} ${findings})
execute_process(
  COMMAND ${FUZZER} -max_total_time=${seconds} -timeout=10 -rss_limit_mb=2048 -max_len=65536
          -print_final_stats=1 -artifact_prefix=${findings}/${NAME}- ${corpus} ${SEEDS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzz target ${NAME} found a failing input (exit ${rc}): see ${findings}/${NAME}-*")
endif()
