# cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DMAINTAINER=... -DMETAINFO=... -P PackageFiles.cmake
# Writes the files of the Debian package that are made from others:
#   <id>.metainfo.xml  the AppStream template with a <release> for each version in History.txt
#   changelog.gz       the same versions as a Debian changelog (native package: not changelog.Debian)
#   copyright          Copyrights.txt and where Debian keeps the licence texts it names
#   digrex.1.gz, digrexsum.1.gz
# gzip -n leaves out the name and time stamp, so the same sources give the same package.
#
# History.txt has no dates: a version's date is that of the commit that added its heading,
# and where git cannot tell (no history, an uncommitted heading) the build's own time,
# which SOURCE_DATE_EPOCH fixes.

foreach(var SOURCE_DIR OUTPUT_DIR MAINTAINER METAINFO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PackageFiles.cmake needs -D${var}=...")
  endif()
endforeach()

find_program(GZIP gzip REQUIRED)
find_package(Git QUIET)
file(MAKE_DIRECTORY "${OUTPUT_DIR}")

function(gzip_to source target)
  execute_process(COMMAND "${GZIP}" -9 -n -c "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${source}: ${rc}")
  endif()
endfunction()

function(release_date version out_day out_rfc2822)
  set(day "")
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" log "-SVersion ${version}" --reverse
                            "--format=%cs|%cD" -- data/History.txt
                    OUTPUT_VARIABLE log RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(rc EQUAL 0 AND log MATCHES "^([0-9-]+)\\|([^\n]+)")
      set(day "${CMAKE_MATCH_1}")
      set(rfc2822 "${CMAKE_MATCH_2}")
    endif()
  endif()
  if(day STREQUAL "")
    string(TIMESTAMP day "%Y-%m-%d" UTC)
    string(TIMESTAMP rfc2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
  endif()
  set(${out_day} "${day}" PARENT_SCOPE)
  set(${out_rfc2822} "${rfc2822}" PARENT_SCOPE)
endfunction()

function(xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Words of text on lines no longer than width, each after indent (the first after first).
function(wrap_text text first indent width out)
  string(REGEX REPLACE "[ \t]+" ";" words "${text}")
  set(result "")
  set(line "${first}")
  set(line_has_word FALSE)
  foreach(word IN LISTS words)
    if(word STREQUAL "")
      continue()
    endif()
    string(LENGTH "${line} ${word}" length)
    if(line_has_word AND length GREATER width)
      string(APPEND result "${line}\n")
      set(line "${indent}${word}")
    elseif(line_has_word)
      string(APPEND line " ${word}")
    else()
      string(APPEND line "${word}")
    endif()
    set(line_has_word TRUE)
  endforeach()
  set(${out} "${result}${line}\n" PARENT_SCOPE)
endfunction()

# History.txt: "Version X" starts a version; within one, a line of its own is a heading,
# "- " starts an entry and indented lines continue it.
# Semicolons and brackets would split or join CMake list items: control characters of the
# same width stand in for them until the text is written.
string(ASCII 1 semicolon)
string(ASCII 2 left_bracket)
string(ASCII 3 right_bracket)
file(READ "${SOURCE_DIR}/data/History.txt" history)
string(REPLACE "\r" "" history "${history}")
string(REPLACE ";" "${semicolon}" history "${history}")
string(REPLACE "[" "${left_bracket}" history "${history}")
string(REPLACE "]" "${right_bracket}" history "${history}")
string(REPLACE "\n" ";" history_lines "${history}")
macro(restore_text var)
  string(REPLACE "${semicolon}" ";" ${var} "${${var}}")
  string(REPLACE "${left_bracket}" "[" ${var} "${${var}}")
  string(REPLACE "${right_bracket}" "]" ${var} "${${var}}")
endmacro()
set(versions "")
set(version "")
set(entry "")
macro(end_entry)
  if(NOT entry STREQUAL "")
    list(APPEND history_${version}_items "${entry}")
    set(entry "")
  endif()
endmacro()
foreach(line IN LISTS history_lines)
  if(line MATCHES "^Version ([0-9][0-9.]*)[ \t]*$")
    end_entry()
    set(version "${CMAKE_MATCH_1}")
    list(APPEND versions "${version}")
    set(history_${version}_items "")
  elseif(version STREQUAL "" OR line MATCHES "^[ \t]*$")
    end_entry()
  elseif(line MATCHES "^- (.*)$")
    end_entry()
    set(entry "-${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[ \t]+(.*)$" AND NOT entry STREQUAL "")
    string(APPEND entry " ${CMAKE_MATCH_1}")
  else()
    end_entry()
    list(APPEND history_${version}_items "#${line}")
  endif()
endforeach()
end_entry()
if(versions STREQUAL "")
  message(FATAL_ERROR "${SOURCE_DIR}/data/History.txt names no version")
endif()

set(releases "")
set(changelog "")
foreach(version IN LISTS versions)
  release_date("${version}" day rfc2822)
  set(description "")
  set(debian_items "")
  set(in_list FALSE)
  foreach(item IN LISTS history_${version}_items)
    string(SUBSTRING "${item}" 0 1 kind)
    string(SUBSTRING "${item}" 1 -1 text)
    string(STRIP "${text}" text)
    xml_escape("${text}" xml_text)
    restore_text(xml_text)
    if(kind STREQUAL "#")
      if(in_list)
        string(APPEND description "          </ul>\n")
        set(in_list FALSE)
      endif()
      string(APPEND description "          <p>${xml_text}</p>\n")
      wrap_text("${text}" "  * " "    " 78 wrapped)
    else()
      if(NOT in_list)
        string(APPEND description "          <ul>\n")
        set(in_list TRUE)
      endif()
      string(APPEND description "            <li>${xml_text}</li>\n")
      wrap_text("${text}" "    - " "      " 78 wrapped)
    endif()
    restore_text(wrapped)
    string(APPEND debian_items "${wrapped}")
  endforeach()
  if(in_list)
    string(APPEND description "          </ul>\n")
  endif()
  if(description STREQUAL "")
    string(APPEND releases "    <release version=\"${version}\" date=\"${day}\"/>\n")
  else()
    string(APPEND releases "    <release version=\"${version}\" date=\"${day}\">\n"
                           "      <description>\n${description}      </description>\n"
                           "    </release>\n")
  endif()
  if(debian_items STREQUAL "")
    set(debian_items "  * Version ${version}.\n")
  endif()
  string(APPEND changelog "digrex (${version}) unstable; urgency=medium\n\n${debian_items}\n"
                          " -- ${MAINTAINER}  ${rfc2822}\n\n")
endforeach()

string(STRIP "${releases}" releases)
file(READ "${METAINFO}" metainfo)
string(REPLACE "@RELEASES@" "    ${releases}" metainfo "${metainfo}")
get_filename_component(metainfo_name "${METAINFO}" NAME)
string(REGEX REPLACE "\\.in$" "" metainfo_name "${metainfo_name}")
file(WRITE "${OUTPUT_DIR}/${metainfo_name}.new" "${metainfo}")
file(COPY_FILE "${OUTPUT_DIR}/${metainfo_name}.new" "${OUTPUT_DIR}/${metainfo_name}")
file(REMOVE "${OUTPUT_DIR}/${metainfo_name}.new")

string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
file(WRITE "${OUTPUT_DIR}/changelog" "${changelog}")
gzip_to("${OUTPUT_DIR}/changelog" "${OUTPUT_DIR}/changelog.gz")

# Copyrights.txt names the licences of the libraries by their web addresses; Debian keeps
# their texts on every system, and wants the copyright file to say where.
file(READ "${SOURCE_DIR}/data/Copyrights.txt" copyright)
string(REGEX REPLACE "\n+$" "" copyright "${copyright}")
string(APPEND copyright "


On Debian systems
-----------------

The full texts of the GNU Lesser General Public License version 3 and of the
Apache License 2.0 named above are in /usr/share/common-licenses/LGPL-3 and
/usr/share/common-licenses/Apache-2.0.
")
file(WRITE "${OUTPUT_DIR}/copyright" "${copyright}")

foreach(page digrex.1 digrexsum.1)
  gzip_to("${SOURCE_DIR}/data/man/${page}" "${OUTPUT_DIR}/${page}.gz")
endforeach()
