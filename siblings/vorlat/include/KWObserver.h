#pragma once
// Base of objects that watch the object manager. The view's implementation object derives from it
// and reads its message number, which it hands to its operators.

#include "VorlatExport.h"

class VORLAT_EXPORT CKWObserver
{
public:
    CKWObserver();
    virtual ~CKWObserver();

    /// The message number that operators post their results with.
    int GetMessageNumber() const { return _messageNumber; }
    void SetMessageNumber(int number) { _messageNumber = number; }

protected:
    int _messageNumber;
};
