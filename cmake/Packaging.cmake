# The Debian package (cpack -G DEB, see scripts/make-deb.sh). The dependencies come from
# dpkg-shlibdeps (the browser engine's symbols bring in its browser process too); the
# recommendations are what the window uses at run time and no linker sees.
set(CPACK_PACKAGE_NAME dezuzivoz)
set(CPACK_PACKAGE_VENDOR Rovezu)
set(CPACK_PACKAGE_CONTACT "DezUzivoz maintainers <maintainers@users.noreply.c-seed-12d071e5.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graphical MUD client")
set(CPACK_PACKAGE_DESCRIPTION
    "DezUzivoz plays text games (MUDs) over telnet, directly or through a SOCKS4 proxy.\n\
It shows the game's ANSI-coloured output with a long scrollback, keeps one profile per\n\
character, and plays along with triggers, gags, hilites, aliases, speedwalks, variables,\n\
timed events, scripts and MSP sounds. A second connection to the game's client server\n\
feeds panels: who and channel lists, boards, server help, a map, inventory and\n\
identification. Comes with dezuzivoz-standin, a small game server to try it against,\n\
and dezuzivoz-replay, which runs a session without a window from scenario files.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Sounds play through GStreamer; a fixed font for the screen.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "man-db")

include(CPack)
