#ifndef MKSINGLETONTEMPLATE_H
#define MKSINGLETONTEMPLATE_H

// Process-wide single instance of T, created on first use. No lock is taken:
// singletons are used from the GUI thread only.
//
//     class MkFoo : public MkSingletonTemplate<MkFoo>
//     {
//         friend class MkSingletonTemplate<MkFoo>;
//     private:
//         MkFoo();
//         ~MkFoo();
//     };
template <class T>
class MkSingletonTemplate
{
public:
    static T *getInstance()
    {
        if (!s_this)
            s_this = new T();
        return s_this;
    }

    static void release()
    {
        if (s_this)
            delete s_this;
        s_this = nullptr;
    }

protected:
    MkSingletonTemplate() {}
    ~MkSingletonTemplate() {}

private:
    MkSingletonTemplate(const MkSingletonTemplate &) = delete;
    MkSingletonTemplate &operator=(const MkSingletonTemplate &) = delete;

    static inline T *s_this = nullptr;
};

#endif // MKSINGLETONTEMPLATE_H
