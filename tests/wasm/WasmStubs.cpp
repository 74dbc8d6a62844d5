// What the page's JavaScript gives the game and the unit tests under node do without.

// The page stores its data folder in the browser's storage after each file is in place; under
// node the files are on the real file system already.
extern "C" void web_flush_data() {}
// An update of a file is the file system's own there.
extern "C" int web_update_begin(const char*) {
    return 0;
}
extern "C" void web_update_end() {}
