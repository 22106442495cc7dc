# Flags for the project's own targets only; third-party headers come in as
# SYSTEM includes through their imported targets and are not warned about.
add_library(vl_flags INTERFACE)
target_compile_options(vl_flags INTERFACE -Wall -Wextra -Werror)
# GCC 12 at -O3 reports impossible overlaps inside std::string's own inlined
# copies (GCC bug 105329); the warning says nothing about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(vl_flags INTERFACE -Wno-restrict)
endif()
if(VL_CHECKED)
  target_compile_definitions(vl_flags INTERFACE VL_CHECKED=1)
  target_compile_options(vl_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vl_flags INTERFACE -fsanitize=address,undefined)
endif()

# Sources of a layer are every .cpp below its folder: adding a file needs no
# edit here, which keeps one-class-per-file cheap.
function(vl_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Components, installers and benchmarks register themselves from static
# initialisers in their own files; a plain static-library link would drop
# any file nothing else refers to. Executables therefore take the layers
# whole. The regular link that follows adds nothing twice: every member is
# already in. One SHELL: group per layer, because CMake drops repeated
# options: separate "LINKER:--whole-archive" items would survive only for the
# first layer, and the others would lose their self-registered types.
function(vl_link_layers_whole target)
  set(options)
  foreach(layer IN LISTS ARGN)
    list(APPEND options "SHELL:-Wl,--whole-archive $<TARGET_FILE:${layer}> -Wl,--no-whole-archive")
  endforeach()
  target_link_options(${target} PRIVATE ${options})
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
