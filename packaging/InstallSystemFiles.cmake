# Run by `cmake --install` and cpack for the service: its settings file and its systemd unit. With the
# prefix /usr (the Debian package) they go to /etc/edgewise-backend and /lib/systemd/system, where the
# system looks for them; with any other prefix they stay inside it (PREFIX/etc/..., PREFIX/lib/...).
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(root "")
else()
  set(root "${CMAKE_INSTALL_PREFIX}")
endif()
file(INSTALL "${EDGEWISE_PACKAGING_DIR}/edgewise-backend.conf" DESTINATION "${root}/etc/edgewise-backend"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL "${EDGEWISE_PACKAGING_DIR}/edgewise-backend.service" DESTINATION "${root}/lib/systemd/system"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
