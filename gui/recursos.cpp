#include "gui/recursos.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QSvgRenderer>

namespace gui {

QString caminho_recurso(const QString& nome) {
    // Installed or run from the build tree, the assets travel beside the
    // executable, so the program's own folder is the one reliable anchor
    // (the working directory is not).
    const QDir pasta(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets")));
    return QDir::cleanPath(pasta.filePath(nome));
}

namespace {

QPixmap _raster(int altura, const QString& caminho) {
    QPixmap origem;
    if (!origem.load(caminho) || origem.isNull()) return QPixmap();
    return origem.scaledToHeight(altura, Qt::SmoothTransformation);
}

QPixmap _svg(int altura, const QString& caminho) {
    QSvgRenderer svg(caminho);
    if (!svg.isValid()) return QPixmap();
    const QSize padrao = svg.defaultSize();
    const double aspecto =
        padrao.height() == 0 ? 3.0 : static_cast<double>(padrao.width()) / padrao.height();
    const int largura = static_cast<int>(altura * aspecto);
    if (largura <= 0 || altura <= 0) return QPixmap();
    QPixmap imagem(largura, altura);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&pintor, QRectF(0, 0, largura, altura));
    return imagem;
}

}  // namespace

QPixmap pixmap_logo(int altura, const QString& nome) {
    const QString caminho = caminho_recurso(nome);
    if (nome.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return _raster(altura, caminho);
    return _svg(altura, caminho);
}

}  // namespace gui
