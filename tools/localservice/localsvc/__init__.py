"""The Corvelle local chat service: a stand-in for the chat service on 127.0.0.1."""
