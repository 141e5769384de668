/*
 * Exports marked classes from their shared library; both branches expand alike.
 */
#pragma once

#if defined(TESSAM_BUILDING)
#define TESSAM_EXPORT __attribute__((visibility("default")))
#else
#define TESSAM_EXPORT __attribute__((visibility("default")))
#endif
