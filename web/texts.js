'use strict';
// The page's labels in Russian and English; the page follows the language chosen on it, else the browser's.

const TEXTS = {
  en: {
    variantsShow: 'Six variants side by side',
    variantTake: 'Take these settings',
    source: 'Picture',
    mikroshaView: 'On the Mikrosha',
    radio86View: 'On the Radio-86RK',
    hint: 'Only pure black stays dark: this picture needs its shades turned into black and white.',
    hintAuto: 'Choose automatically',
    hintOnBlack: 'This picture stands out better with its transparent parts black.',
    hintOnWhite: 'This picture stands out better with its transparent parts white.',
    inspection: 'Inspection of the tape image',
    tone: 'Tone',
    floydSteinberg: 'Floyd–Steinberg',
    atkinson: 'Atkinson',
    thresholdLevel: 'Threshold (0…255):',
    autoWords: {},
    tagline: 'A picture becomes a screen of block characters for the Mikrosha or the Radio-86RK and a tape image ' +
      'to load it. Everything runs in this page; no file leaves the computer.',
    drop: 'Open or drop a picture (BMP, PNG, GIF, JPEG) or a tape image (.rkm, .rk) to inspect',
    tapeImage: 'Tape image',
    machine: 'Machine',
    mikrosha: 'Mikrosha (.rkm)',
    radio86: 'Radio-86RK (.rk)',
    address: 'Load address (hex)',
    standardScreen: 'Standard screen 64 × 25 in a border',
    border: 'Border:',
    black: 'black',
    white: 'white',
    autostart: 'Autostart (display program in front)',
    compressLines: 'Compressed lines',
    invertedTape: 'For a tape chain that inverts the signal',
    preparation: 'Preparing the picture',
    auto: 'Choose the preparation from the picture (explicit choices win)',
    resizeFill: 'to cover the standard screen, cut to fit',
    evenLight: 'Even out the light (text on paper)',
    levelsAuto: 'Stretch the tones (auto levels)',
    brightness: 'Brightness (−100…100):',
    contrast: 'Contrast (−100…100):',
    gamma: 'Gamma (0.2…5):',
    sharpen: 'Sharpen (0…5):',
    search: 'search',
    background: 'Transparent parts show:',
    backgroundWhite: 'white',
    backgroundBlack: 'black',
    colour: 'a colour of your choice',
    autoChoice: (choice) => `Chosen from the picture: ${choice}.`,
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
    scale: 'Preview pixels per dot',
    rate: 'Sound samples per second',
    invertSound: 'Inverted sound',
    downloadRkm: 'Tape image (.rkm)',
    downloadRk: 'Tape image (.rk)',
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
    licence: 'mikropic © 2026 The mikropic developers, under the MIT licence. Its JPEG decoder is libjpeg-turbo’s. ' +
      'This software is based in part on the work of the Independent JPEG Group.',
    licences: 'Licences',
  },
  ru: {
    variantsShow: 'Шесть вариантов рядом',
    variantTake: 'Взять эти настройки',
    source: 'Картинка',
    mikroshaView: 'На Микроше',
    radio86View: 'На Радио-86РК',
    hint: 'Темным будет только чисто черный: оттенки картинки нужно превратить в черное и белое.',
    hintAuto: 'Подобрать автоматически',
    hintOnBlack: 'Прозрачный фон лучше сделать черным.',
    hintOnWhite: 'Прозрачный фон лучше сделать белым.',
    inspection: 'Проверка файла ленты',
    tone: 'Тон',
    floydSteinberg: 'Флойд–Стейнберг',
    atkinson: 'Аткинсон',
    thresholdLevel: 'Порог (0…255):',
    // The command line's words for the automatic choice, each part as it reads in Russian.
    autoWords: {
      'photo': 'фото',
      'two-tone': 'два тона',
      'few tones': 'мало тонов',
      'text on paper': 'текст на бумаге',
      'background': 'фон',
      'black': 'черный',
      'white': 'белый',
      'resize': 'размер',
      'fit': 'вписать',
      'even light': 'выровнять свет',
      'black and white': 'черно-белая',
      'left as it is': 'оставлена как есть',
      'levels auto': 'автоуровни',
      'threshold': 'порог',
      'gamma': 'гамма',
      'dither': 'способ',
      'sharpen': 'резкость',
      'glyph threshold': 'порог знаков',
      'floyd-steinberg': 'Флойд–Стейнберг',
      'atkinson': 'Аткинсон',
      'ordered': 'упорядоченный',
      'search': 'поиск',
    },
    tagline: 'Картинка становится экраном блочных символов для «Микроши» или «Радио-86РК» и файлом для загрузки ' +
      'с магнитофона. Всё работает в этой странице; файлы не покидают компьютер.',
    drop: 'Откройте или перетащите картинку (BMP, PNG, GIF, JPEG) или файл ленты (.rkm, .rk) для проверки',
    tapeImage: 'Файл ленты',
    machine: 'Машина',
    mikrosha: 'Микроша (.rkm)',
    radio86: 'Радио-86РК (.rk)',
    address: 'Адрес загрузки (hex)',
    standardScreen: 'Стандартный экран 64 × 25 в рамке',
    border: 'Рамка:',
    black: 'черная',
    white: 'белая',
    autostart: 'Автозапуск (программа показа впереди)',
    compressLines: 'Сжатые строки',
    invertedTape: 'Для тракта, инвертирующего сигнал',
    preparation: 'Подготовка картинки',
    auto: 'Подобрать подготовку по картинке (заданное явно важнее)',
    resizeFill: 'заполнить стандартный экран с обрезкой',
    evenLight: 'Выровнять свет (текст на бумаге)',
    levelsAuto: 'Растянуть тона (автоуровни)',
    brightness: 'Яркость (−100…100):',
    contrast: 'Контраст (−100…100):',
    gamma: 'Гамма (0,2…5):',
    sharpen: 'Резкость (0…5):',
    search: 'поиск',
    background: 'Прозрачное залить:',
    backgroundWhite: 'белым',
    backgroundBlack: 'черным',
    colour: 'выбранным цветом',
    autoChoice: (choice) => `Подобрано по картинке: ${choice}.`,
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
    scale: 'Пикселей на точку в просмотре',
    rate: 'Частота звука, Гц',
    invertSound: 'Инвертированный звук',
    downloadRkm: 'Файл ленты (.rkm)',
    downloadRk: 'Файл ленты (.rk)',
    downloadPng: 'Просмотр (.png)',
    downloadWav: 'Звук ленты (.wav)',
    loading: 'Загрузка…',
    ready: 'Откройте картинку.',
    working: 'Работаю…',
    converted: (ms) => `Преобразовано за ${ms} мс.`,
    inspected: 'Файл ленты прочитан.',
    anymap: 'Картинки PNM (.pbm, .pgm, .ppm, .pnm) браузер не читает; преобразуйте их программой mikropic-cli.',
    footer: 'То же преобразование, что в окне mikropic и в mikropic-cli, собранное в WebAssembly.',
    licence: 'mikropic © 2026 разработчики mikropic, лицензия MIT. JPEG декодирует libjpeg-turbo. ' +
      'Эта программа частично основана на работе Independent JPEG Group.',
    licences: 'Лицензии',
  },
};

const LANGUAGE_KEY = 'mikropic-language';

// The automatic choice told in the command line's words ("photo, levels auto, gamma 1.6, sharpen 2, dither
// atkinson") in the
// page's language: each part is a phrase, or a word and its value, of the language's table; numbers keep their
// value with the language's decimal sign.
function toldChoice(texts, choice) {
  const words = texts.autoWords;
  const decimal = texts === TEXTS.ru ? ',' : '.';
  return choice.split(', ').map((part) => {
    if (part in words) {
      return words[part];
    }
    // The value is the last word: a name may have two ("glyph threshold 70").
    const space = part.lastIndexOf(' ');
    const [name, value] = space < 0 ? [part, undefined] : [part.slice(0, space), part.slice(space + 1)];
    if (!(name in words) || value === undefined) {
      return part;
    }
    return words[name] + ' ' + (value in words ? words[value] : value.replace('.', decimal));
  }).join(', ');
}

// The language chosen on the page, remembered, else the first of the browser's languages the page speaks.
function pageLanguage() {
  const chosen = localStorage.getItem(LANGUAGE_KEY);
  if (chosen in TEXTS) {
    return chosen;
  }
  const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  for (const language of languages) {
    const primary = String(language).toLowerCase().split('-')[0];
    if (primary in TEXTS) {
      return primary;
    }
  }
  return 'en';
}
