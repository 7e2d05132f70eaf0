# `cmake --install BUILD --prefix P`: the two programs, the generated resources and what a Linux
# desktop needs to list the game in its menus (an entry, the icon in the hicolor theme, AppStream
# data). The program finds its resources at `bin/../share/ovivolley` (desktop/driver/DataDirs),
# so the layout below is fixed rather than taken from GNUInstallDirs.
set(OVIVOLLEY_APP_ID org.ovivolley.Ovivolley)
# The day this version was released, for the AppStream release entry: set it with the version.
set(OVIVOLLEY_RELEASE_DATE 2026-12-25)
# The hicolor theme's sizes the generator draws the icon at (tools/assetgen).
set(OVIVOLLEY_ICON_SIZES 16 22 24 32 48 64 128 256 512)

install(TARGETS ovivolley ovivolley-service RUNTIME DESTINATION bin)

# The resource folders the game and its window read; not the contact sheet, which is for people.
foreach(folder allImages background texture common sound fonts icons)
  install(DIRECTORY ${OVIVOLLEY_RESOURCES_DIR}/${folder} DESTINATION share/ovivolley)
endforeach()

foreach(size IN LISTS OVIVOLLEY_ICON_SIZES)
  install(FILES ${OVIVOLLEY_RESOURCES_DIR}/icons/ovivolley-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${OVIVOLLEY_APP_ID}.png)
endforeach()

set(_desktop_data ${CMAKE_CURRENT_LIST_DIR}/../desktop/install)
configure_file(${_desktop_data}/${OVIVOLLEY_APP_ID}.desktop.in
               ${CMAKE_BINARY_DIR}/install/${OVIVOLLEY_APP_ID}.desktop @ONLY)
configure_file(${_desktop_data}/${OVIVOLLEY_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/install/${OVIVOLLEY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/${OVIVOLLEY_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/install/${OVIVOLLEY_APP_ID}.metainfo.xml DESTINATION share/metainfo)
