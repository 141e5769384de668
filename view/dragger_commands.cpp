// The dragger family: the view's dragger set-up, the commands that attach the process-wide
// draggers to scene objects and set their steps, and the commands that move, rotate, reset and read
// a scene object's wrapper transform directly.
//
// The draggers and their attachment live in the process-wide DraggerManager, shared by all views:
// attaching in one view detaches what another had attached.

#include "view/KWGrafelInternal.h"

#include <osg/Math>
#include <osgManipulator/RotateSphereDragger>
#include <osgManipulator/Translate2DDragger>

#include <cmath>

#include "view/toolkit/RotationFromAxes.h"
#include "view/camera/ScreenFrame.h"
#include "view/toolkit/VectorFunctions.h"
#include "draggers/CylinderDragger.h"
#include "draggers/DraggerManager.h"
#include "draggers/Move1DDragger.h"
#include "draggers/TemplateCylinderDragger.h"
#include "draggers/TemplateMoveDirAndRotateDragger.h"
#include "draggers/TemplateMoveDirDragger.h"
#include "draggers/TemplateMoveDragger.h"
#include "draggers/TemplateMoveDragger2D.h"
#include "draggers/TemplateRotateDragger.h"
#include "scene/KWOSGObject.h"

namespace
{

// The draggers are picked with this mask and the dragger root carries it, so that the push ray
// of a dragger meets dragger geometry only.
const unsigned DRAGGER_MASK = 2;

/// True for a vector a rotation can be taken to or from: one of some length, and finite. A zero
/// vector would give the rotation, and so the matrix it goes into, NaN entries.
bool IsDirection(const osg::Vec3d& vector)
{
    const double length = vector.length();
    return length > 0.0 && std::isfinite(length);
}

/// IsDirection of the direction as the rotation from +z takes it, in single precision.
bool IsDirection(const Point3D& direction)
{
    return IsDirection(osg::Vec3d(Grafel::ToVec3(direction)));
}

/// The rotation that turns +z onto the direction, in single precision.
osg::Matrixd RotationFromZTo(const Point3D& direction)
{
    osg::Matrixd rotation;
    rotation.makeRotate(osg::Vec3f(0.0f, 0.0f, 1.0f), Grafel::ToVec3(direction));
    return rotation;
}

/// The matrix whose rows are the frame's axes, so that the dragger's local axes point along them.
osg::Matrixd FrameMatrix(const Point3D& x, const Point3D& y, const Point3D& z)
{
    return osg::Matrixd(x.x(), x.y(), x.z(), 0.0, y.x(), y.y(), y.z(), 0.0, z.x(), z.y(), z.z(), 0.0, 0.0, 0.0, 0.0,
                        1.0);
}

template <class DraggerType>
void RegisterDragger(osgDragger::DraggerManager& manager, const char* name)
{
    osg::ref_ptr<DraggerType> dragger = new DraggerType;
    dragger->setName(name);
    dragger->setIntersectionMask(DRAGGER_MASK);
    dragger->setupDefaultGeometry();
    dragger->setHandleEvents(true);
    manager.addDragger(dragger.get());
}

} // namespace

osgDragger::DraggerManager* CKWGrafelInternal::GetDraggerManager() const
{
    return _draggerManager.valid() ? _draggerManager.get() : osgDragger::DraggerManager::instance();
}

void CKWGrafelInternal::InitDraggers()
{
    if (!_sceneRoot.valid())
        return;
    osgDragger::DraggerManager* manager = osgDragger::DraggerManager::instance();
    if (!manager)
        return;
    _draggerManager = manager;

    osg::Switch* root = manager->getRoot();
    osg::StateSet* state = root->getOrCreateStateSet();
    state->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    // Draggers are drawn last and in front of the models they move.
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    root->setNodeMask(DRAGGER_MASK);
    _sceneRoot->addChild(root);

    // A later view's set-up builds its own six, which the manager refuses by name: every view
    // shows the first view's draggers through the shared root.
    using namespace osgDragger;
    RegisterDragger<TemplateMoveDragger<Move1DDragger, osgManipulator::Translate2DDragger>>(*manager, "move");
    RegisterDragger<TemplateRotateDragger<CylinderDragger, osgManipulator::RotateSphereDragger>>(*manager, "rotate");
    RegisterDragger<TemplateMoveDirDragger<Move1DDragger, osgManipulator::Translate2DDragger>>(*manager, "moveDir");
    RegisterDragger<TemplateMoveDirAndRotateDragger<Move1DDragger, CylinderDragger>>(*manager, "moveDirAndRotate");
    RegisterDragger<TemplateCylinderDragger<CylinderDragger>>(*manager, "rotateDir");
    RegisterDragger<TemplateMoveDragger2D<Move1DDragger, CylinderDragger>>(*manager, "MoveRotate2D");
}

// ---- Attaching draggers --------------------------------------------------------------------

void CKWGrafelInternal::AttachDragger(const std::string& name, const std::vector<CKWOSGObject*>& objects,
                                      const osg::Matrixd* orientation)
{
    osgDragger::DraggerManager* manager = GetDraggerManager();
    if (!manager)
        return;
    osgDragger::DraggerManager::Targets targets;
    for (CKWOSGObject* object : objects)
        if (object && object->GetTransform())
            targets.push_back(object->GetTransform());
    if (orientation)
        manager->setPendingMatrix(*orientation);
    manager->activateDragger(name);
    manager->setTargets(targets);
    RequestRedraw();
}

void CKWGrafelInternal::AttachDraggerToObject(const std::string& name, CKWObject* object,
                                              const osg::Matrixd* orientation)
{
    if (!object)
        return;
    ClearDraggerObject();
    CKWOSGObject* sceneObject = FindOSGObject(object);
    if (!sceneObject)
        return;
    AttachDragger(name, {sceneObject}, orientation);
}

void CKWGrafelInternal::AttachDraggerToObjects(const std::string& name, const std::vector<CKWObject*>& objects,
                                               const Point3D& direction)
{
    // No direction to turn the dragger to: the current attachment stays, as for no objects.
    if (objects.empty() || !IsDirection(direction))
        return;
    ClearDraggerObject();
    std::vector<CKWOSGObject*> sceneObjects;
    for (CKWObject* object : objects)
        if (CKWOSGObject* sceneObject = object ? FindOSGObject(object) : nullptr)
            sceneObjects.push_back(sceneObject);
    const osg::Matrixd orientation = RotationFromZTo(direction);
    AttachDragger(name, sceneObjects, &orientation);
}

void CKWGrafelInternal::AttachDraggerInFrame(const std::string& name, CKWObject* object, const Point3D& x,
                                             const Point3D& y, const Point3D& z)
{
    // Unlike the other attach commands, a missing object leaves the current attachment alone.
    CKWOSGObject* sceneObject = object ? FindOSGObject(object) : nullptr;
    if (!sceneObject)
        return;
    ClearDraggerObject();
    const osg::Matrixd frame = FrameMatrix(x, y, z);
    AttachDragger(name, {sceneObject}, &frame);
}

void CKWGrafelInternal::TranslateAxisDragger(CKWObject* object)
{
    AttachDraggerToObject("move", object, nullptr);
}

void CKWGrafelInternal::TrackBallDragger(CKWObject* object)
{
    AttachDraggerToObject("rotate", object, nullptr);
}

void CKWGrafelInternal::RotateDirDragger(CKWObject* object, Point3D direction)
{
    if (!IsDirection(direction))
        return;
    const osg::Matrixd orientation = RotationFromZTo(direction);
    AttachDraggerToObject("rotateDir", object, &orientation);
}

void CKWGrafelInternal::TranslateDirDragger(std::vector<CKWObject*> objects, Point3D direction)
{
    AttachDraggerToObjects("moveDir", objects, direction);
}

void CKWGrafelInternal::TranslateDirAndRotateDragger(std::vector<CKWObject*> objects, Point3D direction)
{
    AttachDraggerToObjects("moveDirAndRotate", objects, direction);
}

void CKWGrafelInternal::TranslateLocalCordDragger(CKWObject* object, const Point3D& x, const Point3D& y,
                                                  const Point3D& z)
{
    AttachDraggerInFrame("move", object, x, y, z);
}

void CKWGrafelInternal::TrackBallLocalCordDragger(CKWObject* object, const Point3D& x, const Point3D& y,
                                                  const Point3D& z)
{
    AttachDraggerInFrame("rotate", object, x, y, z);
}

void CKWGrafelInternal::Translate2DDragger(CKWObject* object)
{
    Point3D eye, center, up, x, y, z;
    GetCameraLookAt(eye, center, up);
    Grafel::ComputeScreenFrame(center - eye, up, x, y, z);
    TranslateLocalCordDragger(object, x, y, z);
}

void CKWGrafelInternal::TrackBall2DDragger(CKWObject* object)
{
    Point3D eye, center, up, x, y, z;
    GetCameraLookAt(eye, center, up);
    Grafel::ComputeScreenFrame(center - eye, up, x, y, z);
    TrackBallLocalCordDragger(object, x, y, z);
}

void CKWGrafelInternal::ClearDraggerObject()
{
    if (osgDragger::DraggerManager* manager = GetDraggerManager())
        manager->clearTargets();
    RequestRedraw();
}

bool CKWGrafelInternal::IsExistDragger()
{
    osgDragger::DraggerManager* manager = GetDraggerManager();
    return manager && manager->isDraggerActive();
}

void CKWGrafelInternal::SetTranslationDraggerStep(double step)
{
    if (osgDragger::DraggerManager* manager = GetDraggerManager())
        manager->setMoveStep(step);
}

void CKWGrafelInternal::SetRotationDraggerStep(double degrees)
{
    if (osgDragger::DraggerManager* manager = GetDraggerManager())
        manager->setRotateStep(degrees);
}

// ---- Object transforms ---------------------------------------------------------------------
// Products are row vector x matrix, so M * T applies M first.

osg::MatrixTransform* CKWGrafelInternal::FindObjectTransform(CKWObject* object)
{
    CKWOSGObject* sceneObject = object ? FindOSGObject(object) : nullptr;
    return sceneObject ? sceneObject->GetTransform() : nullptr;
}

void CKWGrafelInternal::TranslateObject(CKWObject* object, float dx, float dy, float dz)
{
    osg::MatrixTransform* transform = FindObjectTransform(object);
    if (!transform)
        return;
    transform->setMatrix(transform->getMatrix() * osg::Matrixd::translate(dx, dy, dz));
    RequestRedraw();
}

void CKWGrafelInternal::RotateObject(CKWObject* object, Point3D center, Point3D axis, float degrees)
{
    osg::MatrixTransform* transform = FindObjectTransform(object);
    if (!transform)
        return;
    const osg::Vec3d c(center.x(), center.y(), center.z());
    const osg::Vec3d a(axis.x(), axis.y(), axis.z());
    const double radians = static_cast<double>(degrees) * osg::PI / 180.0;
    // Without an axis, an angle and a centre there is no rotation: a NaN or an infinity would
    // spread through every entry of the object's matrix.
    if (!IsDirection(a) || !std::isfinite(radians) || !Grafel::IsFiniteVec3(c))
        return;
    transform->setMatrix(transform->getMatrix() * osg::Matrixd::translate(-c) * osg::Matrixd::rotate(radians, a) *
                         osg::Matrixd::translate(c));
    RequestRedraw();
}

void CKWGrafelInternal::TransformObjectOnce(CKWObject* object, Point3D center, Point3D from, Point3D to)
{
    osg::MatrixTransform* transform = FindObjectTransform(object);
    if (!transform)
        return;
    const osg::Vec3d c(center.x(), center.y(), center.z());
    const osg::Vec3d fromVector(from.x(), from.y(), from.z());
    const osg::Vec3d toVector(to.x(), to.y(), to.z());
    // Without both directions there is no rotation: the object keeps the matrix it has.
    if (!IsDirection(fromVector) || !IsDirection(toVector))
        return;
    const osg::Matrixd rotation = osg::Matrixd::rotate(fromVector, toVector);
    // Replaces the matrix: any earlier move of the object is discarded.
    transform->setMatrix(osg::Matrixd::translate(-c) * rotation * osg::Matrixd::translate(c));
}

void CKWGrafelInternal::ResetObjectViewPos(CKWObject* object)
{
    osg::MatrixTransform* transform = FindObjectTransform(object);
    if (!transform)
        return;
    transform->setMatrix(osg::Matrixd::identity());
    RequestRedraw();
}

void CKWGrafelInternal::GetObjectTranslation(CKWObject* object, float& x, float& y, float& z)
{
    osg::MatrixTransform* transform = FindObjectTransform(object);
    if (!transform)
        return;
    const osg::Vec3f translation = osg::Matrixf(transform->getMatrix()).getTrans();
    x = translation.x();
    y = translation.y();
    z = translation.z();
}

void CKWGrafelInternal::GetObjectRotation(CKWObject* object, float& x, float& y, float& z, float& angle)
{
    osg::MatrixTransform* transform = FindObjectTransform(object);
    if (!transform)
        return;
    const osg::Quat rotation = osg::Matrixf(transform->getMatrix()).getRotate();
    double radians = 0.0;
    osg::Vec3d axis;
    rotation.getRotate(radians, axis);
    x = static_cast<float>(axis.x());
    y = static_cast<float>(axis.y());
    z = static_cast<float>(axis.z());
    angle = static_cast<float>(radians);
}

void CKWGrafelInternal::ConvertDirToAngleAxis(const Point3D& direction, Point3D& axis, double& radians)
{
    // A direction of no length (or not finite) asks for no turn: none, about +z, as for +z itself.
    if (!IsDirection(direction))
    {
        axis = Point3D(0.0, 0.0, 1.0);
        radians = 0.0;
        return;
    }
    const osg::Quat rotation = RotationFromZTo(direction).getRotate();
    osg::Vec3d rotationAxis;
    rotation.getRotate(radians, rotationAxis);
    axis = Point3D(rotationAxis.x(), rotationAxis.y(), rotationAxis.z());
}

bool CKWGrafelInternal::MakeRotationByAxes(const Point3D& x, const Point3D& y, const Point3D& z, Point3D& axis,
                                           double& radians, const char* order)
{
    // The routine leaves its outputs alone when it fails; starting from no rotation keeps the
    // outputs defined in every case.
    osg::Vec3f rotationAxis(0.0f, 0.0f, 0.0f);
    double angle = 0.0;
    const bool done =
        Grafel::ComputeRotationByAxes(Grafel::ToVec3(x), Grafel::ToVec3(y), Grafel::ToVec3(z), rotationAxis, angle, order);
    axis = Grafel::ToPoint3D(rotationAxis);
    radians = angle;
    return done;
}
