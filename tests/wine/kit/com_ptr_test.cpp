// Reference counts through the kit's ComPtr: every way a reference comes in or goes out leaves
// the object's count where it belongs, so nothing leaks and nothing is released twice.
#include <gtest/gtest.h>

#include <utility>

#include "com_ptr.h"

namespace {

using ocutwin::adoptCom;
using ocutwin::ComPtr;

// Counts its references and never deletes itself, so a test can read the count at the end.
class CountedObject : public IUnknown {
  public:
    explicit CountedObject(ULONG references) : references_(references) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    ULONG references() const { return references_; }

  private:
    ULONG references_;
};

TEST(ComPtrTest, AdoptingTakesOverTheCallersReference) {
    CountedObject object(1);  // as a new object, or one an out parameter returned
    {
        const ComPtr<IUnknown> owner = adoptCom<IUnknown>(&object);
        EXPECT_EQ(object.references(), 1u);
        EXPECT_EQ(owner.Get(), &object);
    }
    EXPECT_EQ(object.references(), 0u);
}

TEST(ComPtrTest, EveryWayInAndOutBalances) {
    struct Case {
        const char* name;
        void (*use)(CountedObject&);  // starts and ends holding no reference of its own
    };
    const Case cases[] = {
        {"shared from a raw pointer", [](CountedObject& o) { ComPtr<IUnknown> p(&o); }},
        {"copied",
         [](CountedObject& o) {
             const ComPtr<IUnknown> a(&o);
             const ComPtr<IUnknown> b = a;
             (void)b;
         }},
        {"moved",
         [](CountedObject& o) {
             ComPtr<IUnknown> a(&o);
             const ComPtr<IUnknown> b = std::move(a);
             EXPECT_FALSE(a);
         }},
        {"move-assigned over another",
         [](CountedObject& o) {
             CountedObject other(0);
             ComPtr<IUnknown> a(&o);
             ComPtr<IUnknown> b(&other);
             b = std::move(a);
             EXPECT_EQ(other.references(), 0u);
         }},
        {"filled through an out parameter",
         [](CountedObject& o) {
             ComPtr<IUnknown> p;
             ASSERT_EQ(o.QueryInterface(IID_PPV_ARGS(p.ReleaseAndGetAddressOf())), S_OK);
             EXPECT_EQ(o.references(), 2u);
         }},
        {"out parameter over a held one",
         [](CountedObject& o) {
             ComPtr<IUnknown> p(&o);
             ASSERT_EQ(o.QueryInterface(IID_PPV_ARGS(p.ReleaseAndGetAddressOf())), S_OK);
             EXPECT_EQ(o.references(), 2u);
         }},
        {"detached and released by hand",
         [](CountedObject& o) {
             ComPtr<IUnknown> p(&o);
             IUnknown* raw = p.Detach();
             EXPECT_FALSE(p);
             raw->Release();
         }},
        {"reset",
         [](CountedObject& o) {
             ComPtr<IUnknown> p(&o);
             p.Reset();
             EXPECT_EQ(o.references(), 1u);
         }},
    };
    for (const Case& c : cases) {
        CountedObject object(1);
        c.use(object);
        EXPECT_EQ(object.references(), 1u) << c.name;
    }
}

}  // namespace
