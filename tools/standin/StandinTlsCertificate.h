#pragma once

// The built-in certificate and key of the TLS port (PEM), used unless others are given.
extern const char* const STANDIN_TLS_CERTIFICATE;
extern const char* const STANDIN_TLS_KEY;
