#!/bin/bash
# The key sequences under the TERM values of the Linux console and a VT100.
TERMS="linux vt100"
. "$(dirname "$0")/key_sequences.sh"
