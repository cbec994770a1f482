// A small dialog that sends the operator's support request to the maker's
// web service; every failure shows the support address with a copy button,
// so the operator always has another way to reach support.
#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace gui {

inline constexpr int TIMEOUT_S = 15;

// The service address in use: URL_SUPORTE unless replaced in this process.
QString url_suporte();
void definir_url_suporte(const QString& url);
// The network time-out in use, in milliseconds (TIMEOUT_S unless replaced).
int timeout_suporte_ms();
void definir_timeout_suporte_ms(int ms);

class DialogoSuporte : public QDialog {
    Q_OBJECT
public:
    explicit DialogoSuporte(QWidget* parent = nullptr, const QString& assunto_inicial = QString());

    void _enviar();
    void _falhar(const QString& texto);
    void _copiar_email();
    QString _email_suporte() const;

    QLabel* lbl_logo = nullptr;  // null when the logo does not load
    QLineEdit* ed_nome = nullptr;
    QLineEdit* ed_email = nullptr;
    QLineEdit* ed_fone = nullptr;
    QPlainTextEdit* ed_mensagem = nullptr;
    QLabel* lbl_falha = nullptr;
    QPushButton* btn_copiar = nullptr;
    QDialogButtonBox* botoes = nullptr;
    QPushButton* btn_enviar = nullptr;
};

// Builds the dialog over `parent` and runs it modally; returns its result.
int abrir_suporte(QWidget* parent, const QString& assunto_inicial = QString());

}  // namespace gui
