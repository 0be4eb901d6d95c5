# mk_add_factory_settings(<target> <repository root>)
# The factory settings ":/Resources/Default", written at build time from
# their readable description in resources/factory/Default.xml, carried by
# target. The program's build and the fuzz build both use it.
function(mk_add_factory_settings target root)
  if(NOT TARGET mkstreamfile)
    add_executable(mkstreamfile ${root}/tools/mkstreamfile/mkstreamfile.cpp)
    target_link_libraries(mkstreamfile PRIVATE Qt5::Core)
    set_target_properties(mkstreamfile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  endif()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/factory)
  set(xml ${root}/resources/factory/Default.xml)
  add_custom_command(
    OUTPUT ${dir}/Default
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND mkstreamfile ${xml} ${dir}/Default
    DEPENDS mkstreamfile ${xml}
    COMMENT "Writing the factory settings"
    VERBATIM)
  file(GENERATE OUTPUT ${dir}/factory.qrc CONTENT
    "<RCC>\n  <qresource prefix=\"/Resources\">\n    <file alias=\"Default\">${dir}/Default</file>\n  </qresource>\n</RCC>\n")
  add_custom_command(
    OUTPUT ${dir}/qrc_factory.cpp
    COMMAND Qt5::rcc --name factory --output ${dir}/qrc_factory.cpp ${dir}/factory.qrc
    DEPENDS ${dir}/factory.qrc ${dir}/Default
    VERBATIM)
  set_source_files_properties(${dir}/qrc_factory.cpp PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${dir}/qrc_factory.cpp)
endfunction()
