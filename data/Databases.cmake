# The databases the program ships with, built through our own engine by tavrix-sql:
#   bin/demo.mdb            the demo database
#   bin/tavrix.mdb          the settings database, its last_db pointing at the demo database
#   testdata/tavrix.mdb     the settings database as the tests start from it (last_db Null)
# Each is rebuilt only when its scripts change (not when tavrix-sql is recompiled), so
# the settings a user keeps in bin/tavrix.mdb are not wiped by an ordinary rebuild.

set(build_script ${CMAKE_SOURCE_DIR}/tools/build-database.cmake)
set(bin_dir ${CMAKE_BINARY_DIR}/bin)
set(demo_db ${bin_dir}/demo.mdb)
set(settings_db ${bin_dir}/tavrix.mdb)
set(test_settings_db ${CMAKE_BINARY_DIR}/testdata/tavrix.mdb)

file(GLOB_RECURSE demo_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/demo/*.sql)
file(GLOB_RECURSE settings_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/settings/*.sql)

add_custom_command(
  OUTPUT ${demo_db}
  COMMAND ${CMAKE_COMMAND} -DTAVRIX_SQL=$<TARGET_FILE:tavrix-sql>
          -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/demo -DOUTPUT=${demo_db} -P ${build_script}
  DEPENDS ${demo_scripts} ${build_script}
  COMMENT "Building the demo database")

add_custom_command(
  OUTPUT ${test_settings_db}
  COMMAND ${CMAKE_COMMAND} -DTAVRIX_SQL=$<TARGET_FILE:tavrix-sql>
          -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/settings -DOUTPUT=${test_settings_db}
          -P ${build_script}
  DEPENDS ${settings_scripts} ${build_script}
  COMMENT "Building the settings database")

add_custom_command(
  OUTPUT ${settings_db}
  COMMAND ${CMAKE_COMMAND} -E copy ${test_settings_db} ${settings_db}.partial
  COMMAND $<TARGET_FILE:tavrix-sql> ${settings_db}.partial --run qd_update_last_db
          --param Plast_db=${demo_db}
  COMMAND ${CMAKE_COMMAND} -E rename ${settings_db}.partial ${settings_db}
  DEPENDS ${test_settings_db}
  COMMENT "Pointing the shipped settings database at the demo database")

add_custom_target(databases ALL DEPENDS ${demo_db} ${settings_db} ${test_settings_db})
add_dependencies(databases tavrix-sql)
