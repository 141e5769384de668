/*
 * Starts an observer at message number 0 until SetMessageNumber replaces it.
 */
#include "KWObserver.h"

CKWObserver::CKWObserver() : _messageNumber(0) {}

CKWObserver::~CKWObserver() = default;
