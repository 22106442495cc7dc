# Run at every build (not only at configure time) so the build id always names
# the commit the executable was built from. The header is rewritten only when
# its text changes, so an unchanged tree relinks nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -P WriteBuildInfo.cmake
find_package(Git QUIET)
set(build_id "unknown")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty --abbrev=12
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE described RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND described)
    set(build_id ${described})
  endif()
endif()
set(text "#pragma once\n\n// Written by the build (cmake/WriteBuildInfo.cmake).\nnamespace BuildInfo\n{\ninline constexpr const char* cVersion = \"${VERSION}\";\ninline constexpr const char* cBuildId = \"${build_id}\";\n} // namespace BuildInfo\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
