# One static library per folder of src/. Sources are picked up from the folder,
# so adding a class means adding its .h/.cpp pair and nothing else.
#
# A library exports only its own folder: build/include/<name>/<name> links to
# src/<name>, and build/include/<name> is the include root its users get. An
# #include "folder/File.h" therefore compiles only where that folder's library
# is linked, so the build checks the layering.
function(kt_module name)
  cmake_parse_arguments(KT "" "" "DEPS" ${ARGN})
  set(_include_root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${_include_root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${name} ${_include_root}/${name} SYMBOLIC)
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  if(NOT _sources)
    # A folder that holds no code yet still gives its users the include path.
    add_library(kt_${name} INTERFACE)
    target_include_directories(kt_${name} INTERFACE ${_include_root})
    target_link_libraries(kt_${name} INTERFACE ${KT_DEPS})
    return()
  endif()
  file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  add_library(kt_${name} STATIC ${_sources} ${_headers})
  target_include_directories(kt_${name} PUBLIC ${_include_root})
  target_link_libraries(kt_${name} PUBLIC ${KT_DEPS})
endfunction()

# One test executable per folder of tests/, sharing the QApplication main
# (MODAL: the main that also ends modal runs nobody answers). The include path
# is the test's own folder (by quoted includes), tests/support and what DEPS
# export.
function(kt_test_module name)
  cmake_parse_arguments(KT "MODAL" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  if(NOT _sources)
    return()
  endif()
  add_executable(test_${name} ${_sources})
  if(KT_MODAL)
    target_link_libraries(test_${name} PRIVATE kt_testmain_modal ${KT_DEPS})
  else()
    target_link_libraries(test_${name} PRIVATE kt_testmain ${KT_DEPS})
  endif()
  target_compile_definitions(test_${name} PRIVATE
    KT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    KT_BUILD_SUPPORT_DIR="${PROJECT_BINARY_DIR}/bin/Support"
    KT_LRELEASE="${KT_LRELEASE}"
    KT_LINUX_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources/linux"
    KT_BUILD_DIR="${PROJECT_BINARY_DIR}")
  add_dependencies(test_${name} support_tree)
  gtest_discover_tests(test_${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()
