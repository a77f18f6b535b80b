# Writes the resource script that gives quillmoor.exe its icon, the one Explorer and the
# task bar show, from the generated icon images: cmake -DRESOURCES=... -DOUTPUT=... -P
# icon_rc.cmake. An icon group may hold PNG images as they are; its directory gives each
# image's size in bytes, known only once the images are made.
set(images icon48.png 48 icon256.png 256)
set(entries "")
set(files "")
set(id 1)
while(images)
  list(POP_FRONT images name side)
  math(EXPR id "${id} + 1")
  file(SIZE "${RESOURCES}/${name}" bytes)
  # Width and height share one word, as do the colour count and a reserved byte; 256
  # is written as 0.
  math(EXPR byte "${side} % 256")
  math(EXPR widthAndHeight "${byte} + ${byte} * 256")
  string(APPEND entries ",\n  ${widthAndHeight}, 0, 1, 32, ${bytes}L, ${id}")
  string(APPEND files "${id} 3 \"${RESOURCES}/${name}\"\n")
endwhile()
math(EXPR count "${id} - 1")
file(WRITE "${OUTPUT}.new" "// Made at build time by icon_rc.cmake.\n1 14\nBEGIN\n  0, 1, ${count}${entries}\nEND\n${files}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
