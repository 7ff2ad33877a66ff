# Helpers that keep each folder's CMakeLists short: a folder's sources form one library,
# its tests/ folder one test executable.

# suite_library(<target> [DEPS <libs...>] [EXCLUDE <files...>] [DIRS <subfolders...>])
# All *.cpp of the current folder (or of the DIRS subfolders) except main.cpp and the
# excluded ones; headers alone make an interface library.
function(suite_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;DIRS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(ARG_DIRS)
    set(globs)
    foreach(dir ${ARG_DIRS})
      list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    endforeach()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# suite_program(<target> <library> [<main source>]): main.cpp of the current folder (or
# the source given), when it exists, linked with the folder's library. Output lands in
# build/bin under <target>.
function(suite_program target library)
  set(main main.cpp)
  if(ARGC GREATER 2)
    set(main ${ARGV2})
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${main})
    add_executable(${target} ${main})
    target_link_libraries(${target} PRIVATE ${library})
  endif()
endfunction()

# The platform libraries that exist so far (programs link what is there).
function(suite_platform_deps out)
  set(deps common platform_db Qt6::Widgets Qt6::PrintSupport)
  foreach(t platform_system platform_widgets platform_reports)
    if(TARGET ${t})
      list(APPEND deps ${t})
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# suite_tests(<target> [DEPS <libs...>] [QT])
# All *.cpp of ./tests. QT: the tests get a QApplication (offscreen) through the Qt test
# main, and the platform's test support (platform/testing). Test support is linked by test
# executables only, never by a program.
function(suite_tests target)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_QT)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} platform_testing platform_testing_qt_main
                                            GTest::gtest GTest::gmock Qt6::Test)
  else()
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE SUITE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               SUITE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 120)
endfunction()
