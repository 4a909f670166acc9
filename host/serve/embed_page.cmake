# Writes OUT: a C++ file that holds each file of FILES as bytes, served by
# page_file() under "/" + its name ("/" for index.html). Run by the build
# whenever a page file changes, so the page needs no step of its own.
string(REPLACE "|" ";" FILES "${FILES}")
set(entries "")
set(arrays "")
set(index 0)
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  get_filename_component(extension ${file} EXT)
  file(READ ${file} hex HEX)
  file(SIZE ${file} size)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND arrays "constexpr char kFile${index}[] = {${bytes} 0};\n")
  if(name STREQUAL "index.html")
    set(path "/")
  else()
    set(path "/${name}")
  endif()
  if(extension STREQUAL ".html")
    set(type "text/html; charset=utf-8")
  elseif(extension STREQUAL ".js")
    set(type "text/javascript; charset=utf-8")
  elseif(extension STREQUAL ".css")
    set(type "text/css; charset=utf-8")
  else()
    set(type "application/octet-stream")
  endif()
  string(APPEND entries "    {\"${path}\", {\"${type}\", std::string_view(kFile${index}, ${size})}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.tmp "// Generated from host/serve/page/ by embed_page.cmake; edit the page files instead.
#include <string_view>
#include <utility>

#include \"host/serve/request_handler.h\"

namespace panelhost::serve {
namespace {
${arrays}
constexpr std::pair<std::string_view, PageFile> kFiles[] = {
${entries}};
}  // namespace

const PageFile* page_file(std::string_view path) {
  for (const auto& [name, file] : kFiles)
    if (name == path) return &file;
  return nullptr;
}

}  // namespace panelhost::serve
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
