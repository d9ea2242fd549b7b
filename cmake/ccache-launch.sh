#!/bin/sh
# Compiler launcher: ccache with paths taken relative to the source root, so a
# second clone of the tree (another folder, a CI checkout) hits the same cache.
# VELORIN_SOURCE_ROOT comes from CMake through the launcher's first argument.
root="$1"
shift
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
exec ccache "$@"
