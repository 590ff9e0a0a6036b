#!/bin/bash
# The key sequences under the TERM values of terminal multiplexers.
TERMS="tmux-256color screen"
. "$(dirname "$0")/key_sequences.sh"
