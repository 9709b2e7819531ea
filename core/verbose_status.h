#pragma once
// The verbose-status switch (off until the user turns it on): the progress
// lines of the chat session and the login are shown only while it is on. Any
// thread may read it.
bool VerboseStatus();
void SetVerboseStatus(bool on);
