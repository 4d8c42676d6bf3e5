# `cmake --install <build> --prefix P`: the game in P/bin, its content in P/share/gatewarden
# (GW_DATA_DIR), and what a desktop needs to list it: a .desktop entry, icons, AppStream
# metainfo.
set(GW_APP_ID "io.github.gatewarden.Gatewarden")

if(IS_ABSOLUTE "${GW_DATA_DIR}")
  set(GW_INSTALL_DATA_DIR "${GW_DATA_DIR}")
else()
  set(GW_INSTALL_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${GW_DATA_DIR}")
endif()
# The game looks for its content relative to its own executable first (a copied or moved
# install), then at the absolute install path.
file(RELATIVE_PATH GW_INSTALL_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${GW_INSTALL_DATA_DIR}")
set_property(SOURCE "${CMAKE_SOURCE_DIR}/engine/src/io/Paths.cpp"
  DIRECTORY "${CMAKE_SOURCE_DIR}/engine" APPEND PROPERTY COMPILE_DEFINITIONS
  "GW_INSTALL_DATA_FROM_BIN=\"${GW_INSTALL_DATA_FROM_BIN}\""
  "GW_INSTALL_DATA_DIR=\"${GW_INSTALL_DATA_DIR}\"")

install(TARGETS gatewarden RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/" DESTINATION "${GW_DATA_DIR}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/${GW_APP_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/${GW_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 32 48 64 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/data/icons/gatewarden-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
    RENAME "${GW_APP_ID}.png")
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/gatewarden")
