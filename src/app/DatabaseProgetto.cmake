# The project database: the app library uses the db layer, and the build
# writes the master database of new projects into Master/ beside the program.
target_link_libraries(app PUBLIC db Qt6::Sql)

add_executable(generamaster ${CMAKE_CURRENT_SOURCE_DIR}/generatore/GeneraMaster.cpp)
set_target_properties(generamaster PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/strumenti)
target_link_libraries(generamaster PRIVATE app)

set(CV_MASTER_DAT ${CV_PROGRAM_DIR}/Master/Master.dat)
add_custom_command(OUTPUT ${CV_MASTER_DAT}
  COMMAND generamaster ${CV_MASTER_DAT}
  DEPENDS generamaster
  COMMENT "Writing Master/Master.dat")
add_custom_target(master_dat ALL DEPENDS ${CV_MASTER_DAT})
