#pragma once
// Reading the general settings into the application record.

// With `start` set: the option texts get their defaults on the first call,
// then every remaining [Options] key, [Proxy], [Debug] and [TTS] is read again
// (each key's current value is its default). With `start` clear the option
// texts return to their defaults (at exit).
void LoadOptions(bool start);

// The user agent to send: the stored one, or the default when it is empty.
void ReadUserAgent();
