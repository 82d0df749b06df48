# The Debian package: `make package` (cpack in the build folder) writes
# digrex_<version>_<arch>.deb there. It installs below /usr:
#   lib/digrex/       digrex, digrexsum and what digrex looks for beside itself (Languages/,
#                     History.txt, Copyrights.txt) and a Storage.ini that puts each user's
#                     Settings.ini in $XDG_CONFIG_HOME/Velnor/Digrex/ (~/.config/... when unset)
#   bin/              relative links to the two programs
#   share/            the desktop entry, the hicolor icons, the MIME type of checksum lists
#                     (mime/packages/), the AppStream entry, the man pages,
#                     the bash completion of digrexsum, and doc/digrex/ with the copyright
#                     file (Copyrights.txt and where Debian keeps the licences it names) and the
#                     changelog (made from History.txt)
# The package has install rules of its own, in the component "deb", which a plain
# `cmake --install` leaves out; the Depends line comes from dpkg-shlibdeps.
if(NOT DIGREX_GUI)
  return()
endif()

set(digrex_deb_program_dir lib/digrex)
set(digrex_deb_files ${CMAKE_BINARY_DIR}/package)
set(digrex_deb_maintainer "Velnor <digrex@velnor.example>")
set(digrex_deb_metainfo_template ${PROJECT_SOURCE_DIR}/data/metainfo/example.velnor.digrex.metainfo.xml.in)
get_filename_component(digrex_deb_metainfo ${digrex_deb_metainfo_template} NAME)
string(REGEX REPLACE "\\.in$" "" digrex_deb_metainfo ${digrex_deb_metainfo})

# Made at build time, so that cpack finds them with the programs.
set(digrex_deb_generated
    ${digrex_deb_files}/${digrex_deb_metainfo} ${digrex_deb_files}/changelog.gz ${digrex_deb_files}/copyright
    ${digrex_deb_files}/digrex.1.gz ${digrex_deb_files}/digrexsum.1.gz)
add_custom_command(
  OUTPUT ${digrex_deb_generated}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${digrex_deb_files}
          -DMAINTAINER=${digrex_deb_maintainer} -DMETAINFO=${digrex_deb_metainfo_template}
          -P ${PROJECT_SOURCE_DIR}/cmake/PackageFiles.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/PackageFiles.cmake ${digrex_deb_metainfo_template}
          ${PROJECT_SOURCE_DIR}/data/History.txt ${PROJECT_SOURCE_DIR}/data/Copyrights.txt
          ${PROJECT_SOURCE_DIR}/data/man/digrex.1
          ${PROJECT_SOURCE_DIR}/data/man/digrexsum.1
  COMMENT "Writing the package's AppStream entry, changelog and man pages"
  VERBATIM)
add_custom_target(digrex_package_files ALL DEPENDS ${digrex_deb_generated})

# No line break, as in the install tree's Storage.ini: the whole text is the folder.
file(WRITE ${digrex_deb_files}/Storage.ini.new "%XDG_CONFIG_HOME%/Velnor/Digrex")
file(COPY_FILE ${digrex_deb_files}/Storage.ini.new ${digrex_deb_files}/Storage.ini ONLY_IF_DIFFERENT)
file(REMOVE ${digrex_deb_files}/Storage.ini.new)
file(MAKE_DIRECTORY ${digrex_deb_files}/bin)
foreach(name digrex digrexsum)
  file(CREATE_LINK ../${digrex_deb_program_dir}/${name} ${digrex_deb_files}/bin/${name} SYMBOLIC)
endforeach()

# Folders made by the install are 755 whatever the umask, as Debian wants them.
set(digrex_deb_dir_permissions
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${digrex_deb_dir_permissions})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${digrex_deb_dir_permissions})

set(digrex_deb COMPONENT deb EXCLUDE_FROM_ALL)
install(TARGETS digrex digrexsum RUNTIME DESTINATION ${digrex_deb_program_dir} ${digrex_deb})
install(FILES ${PROJECT_SOURCE_DIR}/data/History.txt ${PROJECT_SOURCE_DIR}/data/Copyrights.txt
              ${digrex_deb_files}/Storage.ini
        DESTINATION ${digrex_deb_program_dir} ${digrex_deb})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Languages DESTINATION ${digrex_deb_program_dir} ${digrex_deb})
install(FILES ${digrex_deb_files}/bin/digrex ${digrex_deb_files}/bin/digrexsum DESTINATION bin ${digrex_deb})

# The shipped entry as it is: its Exec names digrex, which /usr/bin holds.
install(FILES ${PROJECT_SOURCE_DIR}/data/digrex.desktop DESTINATION share/applications ${digrex_deb})
file(GLOB digrex_deb_icon_pngs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/icons/digrex-*.png)
foreach(png IN LISTS digrex_deb_icon_pngs)
  string(REGEX MATCH "digrex-([0-9]+)\\.png$" _ "${png}")
  install(FILES ${png} DESTINATION share/icons/hicolor/${CMAKE_MATCH_1}x${CMAKE_MATCH_1}/apps RENAME digrex.png
          ${digrex_deb})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/digrex.svg DESTINATION share/icons/hicolor/scalable/apps ${digrex_deb})
# Where shared-mime-info's trigger finds it: the type of checksum lists the desktop entry names.
install(FILES ${PROJECT_SOURCE_DIR}/data/mime/digrex-checksums.xml DESTINATION share/mime/packages ${digrex_deb})
install(FILES ${digrex_deb_files}/${digrex_deb_metainfo} DESTINATION share/metainfo ${digrex_deb})
install(FILES ${digrex_deb_files}/digrex.1.gz ${digrex_deb_files}/digrexsum.1.gz DESTINATION share/man/man1
        ${digrex_deb})
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/digrexsum DESTINATION share/bash-completion/completions
        ${digrex_deb})
install(FILES ${digrex_deb_files}/copyright ${digrex_deb_files}/changelog.gz DESTINATION share/doc/digrex ${digrex_deb})

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PACKAGE_NAME digrex)
set(CPACK_PACKAGE_VENDOR Velnor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${digrex_deb_maintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compute and compare digests of files, folders and text")
set(CPACK_PACKAGE_DESCRIPTION
    "Digrex computes digests and checksums of files, folders and typed text:
CRC32, MD2, MD4, MD5, SHA1, SHA256, SHA512, RipeMD128, RipeMD160, ED2K,
SHA224, SHA384, SHA3-224, SHA3-256, SHA3-384, SHA3-512, BLAKE2b, BLAKE2s,
BLAKE3, XXH32, XXH64, XXH3, XXH128 and CRC32C, every ticked one in a single
read of each file. It compares a digest pasted
from elsewhere with a file's own, compares two files, and saves the run's log
as an SFV or md5sum-style file. The command-line tool digrexsum does the same
from scripts and verifies SFV, md5sum and BSD tag checksum files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Digrex;deb;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.velnor.example/digrex)
# Qt's own dialogs and buttons in the program's other languages; no library of ours needs it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
