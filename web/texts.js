'use strict';
// The page's labels in Russian and English; the page follows the browser's language.

const TEXTS = {
  en: {
    tagline: 'A picture becomes a screen of block characters for the Mikrosha and a tape image to load it. ' +
      'Everything runs in this page; no file leaves the computer.',
    drop: 'Open or drop a picture (BMP, PNG, GIF, JPEG) or a tape image (.rkm) to inspect',
    tapeImage: 'Tape image',
    address: 'Load address (hex)',
    standardScreen: 'Standard screen 64 × 25 in a border',
    border: 'Border:',
    black: 'black',
    white: 'white',
    autostart: 'Autostart (display program in front)',
    compressLines: 'Compressed lines',
    invertedTape: 'For a tape chain that inverts the signal',
    preparation: 'Preparing the picture',
    resize: 'Resize:',
    resizeNone: 'no',
    resizeFit: 'to the standard screen',
    resizeBox: 'to fit inside',
    upscale: 'May enlarge',
    shades: 'Shades:',
    shadesNone: 'as they are (only pure black is dark)',
    threshold: 'threshold',
    ordered: 'ordered pattern',
    invert: 'Swap dark and light',
    outputs: 'Preview and sound',
    scale: 'Preview pixels per dot',
    rate: 'Sound samples per second',
    invertSound: 'Inverted sound',
    downloadRkm: 'Tape image (.rkm)',
    downloadPng: 'Preview (.png)',
    downloadWav: 'Tape sound (.wav)',
    loading: 'Loading…',
    ready: 'Open a picture to begin.',
    working: 'Working…',
    converted: (ms) => `Converted in ${ms} ms.`,
    inspected: 'Tape image read.',
    anymap: 'Portable anymap pictures (.pbm, .pgm, .ppm, .pnm) cannot be read in the browser; ' +
      'convert them with mikropic-cli.',
    footer: 'The same conversion as the mikropic window and mikropic-cli, compiled to WebAssembly.',
  },
  ru: {
    tagline: 'Картинка становится экраном блочных символов для «Микроши» и файлом для загрузки с магнитофона. ' +
      'Всё работает в этой странице; файлы не покидают компьютер.',
    drop: 'Откройте или перетащите картинку (BMP, PNG, GIF, JPEG) или файл ленты (.rkm) для проверки',
    tapeImage: 'Файл ленты',
    address: 'Адрес загрузки (hex)',
    standardScreen: 'Стандартный экран 64 × 25 в рамке',
    border: 'Рамка:',
    black: 'черная',
    white: 'белая',
    autostart: 'Автозапуск (программа показа впереди)',
    compressLines: 'Сжатые строки',
    invertedTape: 'Для тракта, инвертирующего сигнал',
    preparation: 'Подготовка картинки',
    resize: 'Размер:',
    resizeNone: 'как есть',
    resizeFit: 'под стандартный экран',
    resizeBox: 'вписать в',
    upscale: 'Можно увеличивать',
    shades: 'Оттенки:',
    shadesNone: 'как есть (темен только чисто черный)',
    threshold: 'порог',
    ordered: 'упорядоченный узор',
    invert: 'Поменять темное и светлое',
    outputs: 'Просмотр и звук',
    scale: 'Пикселей на точку в просмотре',
    rate: 'Частота звука, Гц',
    invertSound: 'Инвертированный звук',
    downloadRkm: 'Файл ленты (.rkm)',
    downloadPng: 'Просмотр (.png)',
    downloadWav: 'Звук ленты (.wav)',
    loading: 'Загрузка…',
    ready: 'Откройте картинку.',
    working: 'Работаю…',
    converted: (ms) => `Преобразовано за ${ms} мс.`,
    inspected: 'Файл ленты прочитан.',
    anymap: 'Картинки PNM (.pbm, .pgm, .ppm, .pnm) браузер не читает; преобразуйте их программой mikropic-cli.',
    footer: 'То же преобразование, что в окне mikropic и в mikropic-cli, собранное в WebAssembly.',
  },
};

function pageLanguage() {
  const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  for (const language of languages) {
    const primary = String(language).toLowerCase().split('-')[0];
    if (primary in TEXTS) {
      return primary;
    }
  }
  return 'en';
}
