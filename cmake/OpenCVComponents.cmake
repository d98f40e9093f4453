# OpenCV from Debian's per-component -dev packages, which install headers and libraries but no
# CMake package or pkg-config file (those come with the full libopencv-dev). Makes an imported
# target OpenCV::NAME for each component asked for.
function(zq_opencv_components)
  find_path(ZQ_OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
  foreach(c IN LISTS ARGN)
    if(TARGET OpenCV::${c})
      continue()
    endif()
    find_library(ZQ_OPENCV_${c}_LIBRARY opencv_${c} REQUIRED)
    add_library(OpenCV::${c} UNKNOWN IMPORTED)
    set_target_properties(OpenCV::${c} PROPERTIES
      IMPORTED_LOCATION ${ZQ_OPENCV_${c}_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${ZQ_OPENCV_INCLUDE_DIR})
  endforeach()
endfunction()
