#include "KWGrafel.h"
#include "KWObject.h"

int main()
{
    CKWGrafel view(nullptr, 0);
    return view.UpdateObjectView(nullptr, OSG_UPDATE_ALL) == -1 ? 0 : 1;
}
