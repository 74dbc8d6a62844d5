// What the page's JavaScript gives the game and the unit tests under node do without.

// The page copies its data folder to the browser's storage after each file is in place; under
// node the files are on the real file system already.
extern "C" void web_flush_data() {}
