# Runs when installing, before the desktop entry is copied: writes entry_staged from
# entry_template with the installed game's full path, exec_path, in its Exec line.
#
# A path of plain characters stands as it is; any other is quoted as the desktop entry
# format asks: inside the quotes a backslash goes before " ` $ and \, a field code's % is
# doubled, and every backslash is then doubled again, as in any string value of the file.
if(exec_path MATCHES "^[A-Za-z0-9/._+-]+$")
  set(QUILLMOOR_EXEC "${exec_path}")
else()
  string(REPLACE "\\" "\\\\" quoted "${exec_path}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(QUILLMOOR_EXEC "\"${quoted}\"")
endif()
configure_file("${entry_template}" "${entry_staged}" @ONLY)
