cmake_minimum_required(VERSION 3.25)
# Checks what an install or the Debian package puts on a user's machine.
#   cmake -DCHECK=install|deb|filetypes|metainfo -DBUILD=<build dir> -DWORK=<scratch dir>
#         -DCPACK=... -DVALIDATE=... -DLINTIAN=... -DAPPSTREAMCLI=... -DUPDATE_MIME_DATABASE=...
#         -DUPDATE_DESKTOP_DATABASE=... -DXDG_MIME=... -DAPP_ID=<id> -DVERSION=<version>
#         -P CheckPackage.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ScriptChecks.cmake)

set(files bin/rozodivova bin/rozo share/applications/${APP_ID}.desktop
          share/icons/hicolor/scalable/apps/${APP_ID}.svg share/mime/packages/${APP_ID}.xml
          share/metainfo/${APP_ID}.metainfo.xml share/man/man1/rozodivova.1.gz
          share/man/man1/rozo.1.gz share/bash-completion/completions/rozo
          share/doc/rozodivova/copyright share/doc/rozodivova/changelog.gz)
file(REMOVE_RECURSE "${WORK}")

# Installs into a scratch folder and returns its path.
function(install_to dir)
  run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${dir}")
endfunction()

if(CHECK STREQUAL "install")
  install_to("${WORK}")
  foreach(f IN LISTS files)
    if(NOT EXISTS "${WORK}/${f}")
      message(FATAL_ERROR "the install has no ${f}")
    endif()
  endforeach()
  run(${VALIDATE} "${WORK}/share/applications/${APP_ID}.desktop")
  if(out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate:\n${out}")
  endif()
  file(STRINGS "${WORK}/share/applications/${APP_ID}.desktop" exec REGEX "^Exec=")
  expect_equal("the desktop entry runs" "${exec}" "Exec=rozodivova %F")
  # The compressed files carry no name or time stamp, so that builds are reproducible.
  foreach(gz share/man/man1/rozodivova.1.gz share/man/man1/rozo.1.gz
             share/doc/rozodivova/changelog.gz)
    file(READ "${WORK}/${gz}" head LIMIT 10 HEX)
    string(SUBSTRING "${head}" 6 10 flagsAndTime)
    expect_equal("the gzip header of ${gz}" "${flagsAndTime}" "0000000000")
  endforeach()
elseif(CHECK STREQUAL "deb")
  run(${CPACK} -G DEB -B "${WORK}" --config "${BUILD}/CPackConfig.cmake")
  file(GLOB deb "${WORK}/rozodivova_*.deb")
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one program package in ${WORK}, found: ${deb}")
  endif()
  run(dpkg-deb -f "${deb}" Package Version Section)
  expect_equal("the package's fields" "${out}"
               "Package: rozodivova\nVersion: ${VERSION}\nSection: utils\n")
  run(dpkg-deb -f "${deb}" Depends)
  if(NOT out MATCHES "libqt6widgets6" OR NOT out MATCHES "libqt6svg6")
    message(FATAL_ERROR "the package does not depend on Qt's widgets and SVG libraries: ${out}")
  endif()
  run(dpkg-deb -f "${deb}" Description)
  if(out MATCHES ";")
    message(FATAL_ERROR "the description was joined as a list: ${out}")
  endif()
  run(dpkg-deb -c "${deb}")
  foreach(f IN LISTS files)
    if(NOT out MATCHES "\\./usr/${f}\n")
      message(FATAL_ERROR "the package has no /usr/${f}:\n${out}")
    endif()
  endforeach()
  # Clean: no error, no warning, and no hardening tag even among the pedantic ones. A sanitizer
  # or debug build leaves the hardening flags out on purpose; its package is never shipped.
  execute_process(COMMAND ${LINTIAN} -I --pedantic --tag-display-limit 0 "${deb}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" bad "${out}")
  set(hardening "")
  if(HARDENED)
    string(REGEX MATCHALL "[^\n]*hardening[^\n]*" hardening "${out}")
  endif()
  if(bad OR hardening OR NOT status EQUAL 0)
    message(FATAL_ERROR "lintian (${status}):\n${out}\n${err}")
  endif()
elseif(CHECK STREQUAL "filetypes")
  # The whole chain a file manager uses, in a private XDG data folder.
  install_to("${WORK}/prefix")
  set(data "${WORK}/data")
  file(MAKE_DIRECTORY "${data}/mime/packages" "${data}/applications" "${WORK}/config"
       "${WORK}/files")
  file(COPY "${WORK}/prefix/share/mime/packages/${APP_ID}.xml" DESTINATION "${data}/mime/packages")
  file(COPY "${WORK}/prefix/share/applications/${APP_ID}.desktop"
       DESTINATION "${data}/applications")
  run(${UPDATE_MIME_DATABASE} "${data}/mime")
  run(${UPDATE_DESKTOP_DATABASE} "${data}/applications")
  set(ENV{XDG_DATA_HOME} "${data}")
  set(ENV{XDG_DATA_DIRS} "${data}:/usr/share")
  set(ENV{XDG_CONFIG_HOME} "${WORK}/config")
  # Whatever desktop runs the test, xdg-mime takes the generic way (File::MimeInfo's mimetype,
  # which reads the shared-mime-info database as desktops do).
  unset(ENV{XDG_CURRENT_DESKTOP})
  unset(ENV{KDE_FULL_SESSION})
  unset(ENV{GNOME_DESKTOP_SESSION_ID})
  set(cases "room.vlx=application/x-vantor-level" "Room.VLX=application/x-vantor-level"
            "vlx=application/x-vantor-level" "savegame.3=application/x-vantor-savegame"
            "SaveGame.12=application/x-vantor-savegame" "SAVEGAME=application/x-vantor-savegame"
            "savegame.vlx=application/x-vantor-savegame")
  foreach(case IN LISTS cases)
    string(REPLACE "=" ";" pair "${case}")
    list(GET pair 0 name)
    list(GET pair 1 type)
    file(WRITE "${WORK}/files/${name}" "data")
    run(${XDG_MIME} query filetype "${WORK}/files/${name}")
    string(STRIP "${out}" got)
    expect_equal("the type of ${name}" "${got}" "${type}")
  endforeach()
  foreach(type application/x-vantor-level application/x-vantor-savegame)
    run(${XDG_MIME} query default ${type})
    string(STRIP "${out}" got)
    expect_equal("the program for ${type}" "${got}" "${APP_ID}.desktop")
  endforeach()
  file(WRITE "${WORK}/files/notes.txt" "text")
  run(${XDG_MIME} query filetype "${WORK}/files/notes.txt")
  if(out MATCHES "vantor")
    message(FATAL_ERROR "a text file is taken for ours: ${out}")
  endif()
elseif(CHECK STREQUAL "metainfo")
  install_to("${WORK}")
  set(info "${WORK}/share/metainfo/${APP_ID}.metainfo.xml")
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic "${info}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" bad "${out}")
  if(bad OR NOT status EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate (${status}):\n${out}")
  endif()
  file(READ "${info}" xml)
  foreach(needed "<id>${APP_ID}</id>" "<launchable type=\"desktop-id\">${APP_ID}.desktop<"
                 "<binary>rozodivova</binary>" "<release version=\"${VERSION}\"")
    string(FIND "${xml}" "${needed}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the metainfo lacks ${needed}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "CHECK must be install, deb, filetypes or metainfo")
endif()
