# cmake -DEXE=zandor -DEXPECTED=docs/reference.md -P CheckReference.cmake
# Fails when the checked-in reference differs from what `zandor reference` makes of the registry.
execute_process(COMMAND ${EXE} reference OUTPUT_VARIABLE made RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zandor reference failed (${rc})")
endif()
file(READ ${EXPECTED} kept)
if(NOT made STREQUAL kept)
  message(FATAL_ERROR "${EXPECTED} is stale: the registered types changed. Run `zandor reference > docs/reference.md` and commit it.")
endif()
message("${EXPECTED} matches the registry")
