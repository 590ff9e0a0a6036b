#!/bin/bash
# The key sequences under the TERM values of the xterm family.
TERMS="xterm-256color xterm"
. "$(dirname "$0")/key_sequences.sh"
