#pragma once

namespace vcat::data {

// While one lives, what a Qt SQL driver says through Qt's message log (warnings, debug and
// info) in this thread is dropped, and so is what the client library writes to stderr. The
// PostgreSQL driver runs statements of its own while it opens a connection and, when the
// session ends meanwhile, writes the server's text and "This version of PostgreSQL is not
// supported" to stderr; the open's own failure says what went wrong in the program's words.
// Other threads' messages through Qt's log and critical ones pass; stderr, being the
// process's, is held for all threads for the few milliseconds of an open.
class DriverMessagesHeld {
public:
    DriverMessagesHeld();
    ~DriverMessagesHeld();
    DriverMessagesHeld(const DriverMessagesHeld &) = delete;
    DriverMessagesHeld &operator=(const DriverMessagesHeld &) = delete;
};

} // namespace vcat::data
