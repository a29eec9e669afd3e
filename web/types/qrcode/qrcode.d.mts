// The QR code generator's types for the page's import of the copy the web build places
// beside it.
export { default } from 'qrcode-generator';
