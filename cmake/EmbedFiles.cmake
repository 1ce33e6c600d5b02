# Writes OUTPUT, a C++ source defining WebPageFiles() with the bytes of FILES (paths relative to
# BASE, served as "/" + that path). Run with cmake -P at build time, so that editing the page
# rebuilds only this file.
set(body "")
set(table "")
set(index 0)
foreach(name IN LISTS FILES)
    file(READ ${BASE}/${name} hex HEX)
    string(LENGTH "${hex}" length)
    math(EXPR size "${length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
    string(APPEND body "const unsigned char kFile${index}[] = {\n${bytes}0};\n")
    string(APPEND table "        {\"/${name}\", kFile${index}, ${size}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from the files of the web page; not to be edited.
#include \"app/web/WebPage.h\"

namespace lumeridan {
namespace {
${body}}  // namespace

const std::vector<WebPageFile>& WebPageFiles() {
    static const std::vector<WebPageFile> files{
${table}    };
    return files;
}

}  // namespace lumeridan
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
