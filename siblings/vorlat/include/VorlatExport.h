/*
 * Gives marked symbols default visibility, so they stay exported from a library built with hidden
 * visibility.
 */
#pragma once

#define VORLAT_EXPORT __attribute__((visibility("default")))
