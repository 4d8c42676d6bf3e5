# The install rules, tried out: an install, copied to another place, played from there.
add_test(NAME install_relocated
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/relocated_install.sh
          ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${GW_APP_ID})
set_tests_properties(install_relocated PROPERTIES TIMEOUT 300)
