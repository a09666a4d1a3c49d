# Run after each web link (cmake -P): writes the build's list of files into the site folder DIR,
# for the page (zorvane-files.js: the sizes its loading bar counts) and for the service worker
# (zorvane-sw.js from TEMPLATE: the files it keeps for offline play, under this build's version,
# a digest of their contents, so that a new build brings a new worker and a new cache).
# CORE: the files every start needs; OPTIONAL: the files fetched only when needed (the whole font).
foreach(var DIR TEMPLATE CORE OPTIONAL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WebSite.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "," ";" CORE "${CORE}")
string(REPLACE "," ";" OPTIONAL "${OPTIONAL}")

set(digests "")
set(sizes "")
foreach(name IN LISTS CORE OPTIONAL)
  if(NOT EXISTS "${DIR}/${name}")
    message(FATAL_ERROR "the web site lacks ${name}")
  endif()
  file(SHA256 "${DIR}/${name}" digest)
  file(SIZE "${DIR}/${name}" size)
  string(APPEND digests "${name} ${digest}\n")
  if(sizes)
    string(APPEND sizes ", ")
  endif()
  string(APPEND sizes "\"${name}\": ${size}")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)

# The list written here is kept too; it changes with the version, so it is not in the digest.
set(core_json "\"zorvane-files.js\"")
foreach(name IN LISTS CORE)
  if(core_json)
    string(APPEND core_json ", ")
  endif()
  string(APPEND core_json "\"${name}\"")
endforeach()
set(optional_json "")
foreach(name IN LISTS OPTIONAL)
  if(optional_json)
    string(APPEND optional_json ", ")
  endif()
  string(APPEND optional_json "\"${name}\"")
endforeach()
set(build_json "{ \"version\": \"${version}\", \"core\": [${core_json}], \"optional\": [${optional_json}], \"sizes\": { ${sizes} } }")

file(WRITE "${DIR}/zorvane-files.js"
  "// Written by the build: this build's version and files, with their sizes in bytes.\n"
  "self.zorvaneBuild = ${build_json};\n")
file(READ "${TEMPLATE}" worker)
string(REPLACE "@ZORVANE_BUILD@" "${build_json}" worker "${worker}")
file(WRITE "${DIR}/zorvane-sw.js" "${worker}")
