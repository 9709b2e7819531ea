#pragma once
// Reading the general settings into the application record.

// With `start` set: every [Options] key, [Proxy], [Debug] and [TTS] is read
// again (each key's current value is its default, so a fresh record gives the
// built-in defaults), and values are kept inside the ranges their users can
// handle. With `start` clear the option texts and the proxy record return to
// their built-in defaults (at exit).
void LoadOptions(bool start);

// The user agent to send: the stored one, or the default when it is empty.
void ReadUserAgent();
