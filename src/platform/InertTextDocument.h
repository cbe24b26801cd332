#pragma once

#include <QTextDocument>

// A text document that loads nothing: HTML from content shows its text and formatting, but its
// pictures, style sheets and other resources are never read, wherever they point. Every
// resource is answered here, so no resource provider and no file name is tried after it.
class InertTextDocument : public QTextDocument
{
    Q_OBJECT

public:
    explicit InertTextDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
