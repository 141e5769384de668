#pragma once
// CKWOSGPostDrawCallback: writes what a camera has just drawn into an image file.
//
// Installed as the final draw callback of the off-view camera that TakeObjectPicture renders
// with; each time that camera draws, the callback reads its whole viewport back as 8-bit RGBA and
// hands the image to OpenSceneGraph's image writer, which picks the format by the file's
// extension. An empty file name turns it off. Owned (ref_ptr) by the camera it is attached to.

#include <osg/Camera>

#include <string>

class CKWOSGPostDrawCallback : public osg::Camera::DrawCallback
{
public:
    /// Starts with an empty file name: nothing is written until one is set.
    CKWOSGPostDrawCallback() = default;

    /// The file the next drawn frame is written to, handed to the image writer unchanged.
    void SetFileName(const std::string& fileName) { _fileName = fileName; }
    /// The file the callback writes to; empty when it writes nothing.
    const std::string& GetFileName() const { return _fileName; }

    using osg::Camera::DrawCallback::operator();
    /// Reads the camera's viewport back (first row at the bottom) and writes it to the file.
    virtual void operator()(const osg::Camera& camera) const override;

protected:
    virtual ~CKWOSGPostDrawCallback() = default;

    std::string _fileName;
};
