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
  # ctest starts one process per test case, over a thousand of them. As a
  # position-independent executable a sanitized test binary has millions of
  # relocations (the sanitizers' records of every check) that the loader
  # applies before main, half of each short test's CPU time; at a fixed
  # address there are none. Only the checked build: the optimised game stays
  # position-independent.
  target_link_options(vl_flags INTERFACE -no-pie)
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

# Unity batches: a target's sources are compiled a dozen at a time, each
# batch one compiler run that parses the shared headers (gtest, the engine's
# own, fmt, glm, nlohmann) once instead of once per file. With the checked
# build's sanitizers this divides the cold build's CPU time several times
# over; a one-file edit still recompiles only its batch. The batch files
# include our sources by their path below the source root (never an
# absolute one), so ccache's base_dir still shares objects between
# checkouts. Files that must stay alone (a clash of file-local names that
# cannot be renamed, a macro that must not leak) set the source property
# SKIP_UNITY_BUILD_INCLUSION. -DVL_UNITY=OFF compiles every file on its own,
# the way to make sure a file still includes everything it uses.
option(VL_UNITY "Compile our sources in batches of several files" ON)
set(VL_UNITY_BATCH_SIZE 12 CACHE STRING "Source files per unity batch")

# vl_unity(TARGET): batches TARGET's .cpp files once its directory is done,
# so sources added to it later in the same CMakeLists.txt are batched too.
function(vl_unity target)
  if(VL_UNITY)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL vl_unity_batch ${target})")
  endif()
endfunction()

function(vl_unity_batch target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  set(batched)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir} NORMALIZE OUTPUT_VARIABLE path)
    get_source_file_property(skip ${path} SKIP_UNITY_BUILD_INCLUSION)
    # Files that register themselves through a file-local flag of the usual
    # name (gRegistered, cRegistered) compile alone: two of them in one
    # batch would clash, and new ones keep arriving.
    if(NOT skip AND path MATCHES "\\.cpp$" AND EXISTS ${path})
      file(STRINGS ${path} registers REGEX "^(static )?const bool [gc]Registered[ =]" LIMIT_COUNT 1)
      if(registers)
        set(skip ON)
      endif()
    endif()
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE ours)
    if(path MATCHES "\\.cpp$" AND ours AND NOT skip)
      list(APPEND batched ${path})
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(index 0)
  set(in_batch 0)
  set(content "")
  set(batch_files)
  foreach(path IN LISTS batched)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL VL_UNITY_BATCH_SIZE)
      vl_unity_write(${batch_dir}/batch_${index}.cpp "${content}")
      list(APPEND batch_files ${batch_dir}/batch_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(in_batch 0)
      set(content "")
    endif()
  endforeach()
  if(in_batch GREATER 0)
    vl_unity_write(${batch_dir}/batch_${index}.cpp "${content}")
    list(APPEND batch_files ${batch_dir}/batch_${index}.cpp)
  endif()
  # The files stay in the target (editors, the glob's bookkeeping) but are
  # compiled only through their batch.
  set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batch_files})
  # GCC holds a source file included by another to the rules of a header:
  # a coroutine's frame or a class that refers to something file-local is
  # then reported as a possible clash between files, which it is not.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${batch_files} TARGET_DIRECTORY ${target} PROPERTIES
      COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()

# Rewrites a batch file only when its list changed: an untouched batch keeps
# its timestamp and is not recompiled after a re-configure.
function(vl_unity_write file content)
  set(text "// Generated by cmake/OurCode.cmake (vl_unity); do not edit.\n${content}")
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file} "${text}")
endfunction()
