# mk_add_factory_templates(<target> <repository root>)
# The factory "date" and "time" template files, written at build time by a
# small tool from the tables in factory/MkFactoryTemplates.cpp and carried by
# target as ":/Resources/date" and ":/Resources/time". The program's build
# and the fuzz build both use it.
function(mk_add_factory_templates target root)
  if(NOT TARGET MkFactoryTemplates)
    add_executable(MkFactoryTemplates ${root}/markdata/factory/MkFactoryTemplates.cpp)
    target_link_libraries(MkFactoryTemplates PRIVATE Qt5::Core)
    set_target_properties(MkFactoryTemplates PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/factory AUTOMOC OFF)
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/factory)
  set(qrc ${dir}/MkMarkDataManager_factory.qrc)
  set(rcc ${dir}/qrc_MkMarkDataManager_factory.cpp)
  # Written only when it changes, so that configuring again rebuilds nothing.
  file(GENERATE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"/Resources\">
    <file alias=\"date\">Resources/date</file>
    <file alias=\"time\">Resources/time</file>\n  </qresource>\n</RCC>\n")
  add_custom_command(OUTPUT ${rcc}
    COMMAND MkFactoryTemplates ${dir}/Resources
    COMMAND Qt5::rcc --name MkMarkDataManager_factory --output ${rcc} ${qrc}
    DEPENDS MkFactoryTemplates ${qrc}
    COMMENT "Writing the factory date and time template files" VERBATIM)
  set_source_files_properties(${rcc} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${rcc})
endfunction()
