'use strict';
// The page's labels in Russian and English; the page follows the language chosen on it, else the browser's.

const TEXTS = {
  en: {
    variantsShow: 'Six variants side by side',
    variantTake: 'Take these settings',
    source: 'Picture',
    machineView: (machine) => machine ? `On the ${machine.name}` : '',
    hint: 'Only pure black stays dark: this picture needs its shades turned into black and white.',
    hintAuto: 'Choose automatically',
    hintOnBlack: 'This picture stands out better with its transparent parts black.',
    hintOnWhite: 'This picture stands out better with its transparent parts white.',
    inspection: 'Inspection of the tape image',
    tone: 'Tone',
    floydSteinberg: 'Floyd–Steinberg',
    atkinson: 'Atkinson',
    thresholdLevel: (machine, facts) => `Threshold${bounded(facts, 'threshold', '.')}:`,
    autoWords: {},
    tagline: 'A picture becomes a screen of block characters for the Mikrosha, the Radio-86RK, the Apogey BK-01 or ' +
      'the Partner 01.01 and a tape image to load it. Everything runs in this page; no file leaves the computer.',
    drop: (machine, facts) => 'Open or drop a picture (BMP, PNG, GIF, JPEG) or a tape image' +
      (facts ? ` (${tapeExtensions(facts.machines)})` : '') + ' to inspect',
    tapeImage: 'Tape image',
    machine: 'Machine',
    machineItem: (machine) => `${machine.name} (.${machine.extension})`,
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
    brightness: (machine, facts) => `Brightness${bounded(facts, 'brightness', '.')}:`,
    contrast: (machine, facts) => `Contrast${bounded(facts, 'contrast', '.')}:`,
    gamma: (machine, facts) => `Gamma${bounded(facts, 'gamma', '.')}:`,
    sharpen: (machine, facts) => `Sharpen${bounded(facts, 'sharpen', '.')}:`,
    search: 'search',
    background: 'Transparent parts show:',
    backgroundWhite: 'white',
    backgroundBlack: 'black',
    colour: 'a colour of your choice',
    autoChoice: (choice) => `Chosen from the picture: ${choice}.`,
    // The conversion's warnings other than the hint's, from the module's data.
    warnings: {
      outsideStandardScreen: (warning) => `The standard screen keeps only the top-left ${warning.areaWidth} × ` +
        `${warning.areaHeight} of the ${warning.width} × ${warning.height} picture; resized to the standard screen, ` +
        'it fits whole.',
      runsPastMemoryEnd: (warning, machine) => `The file's ${warning.cells} cells from ${warning.start} run past ` +
        `${warning.end}, the end of the ${machine.name}'s memory; a lower load address or a smaller picture keeps ` +
        'them within it.',
    },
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
    downloadTape: (machine) => machine ? `Tape image (.${machine.extension})` : '',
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
    machineView: (machine) => machine ? `На ${machine.localNameIn}` : '',
    hint: 'Темным будет только чисто черный: оттенки картинки нужно превратить в черное и белое.',
    hintAuto: 'Подобрать автоматически',
    hintOnBlack: 'Прозрачный фон лучше сделать черным.',
    hintOnWhite: 'Прозрачный фон лучше сделать белым.',
    inspection: 'Проверка файла ленты',
    tone: 'Тон',
    floydSteinberg: 'Флойд–Стейнберг',
    atkinson: 'Аткинсон',
    thresholdLevel: (machine, facts) => `Порог${bounded(facts, 'threshold', ',')}:`,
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
    tagline: 'Картинка становится экраном блочных символов для «Микроши», «Радио-86РК», «Апогея БК-01» или ' +
      '«Партнёра 01.01» и файлом для загрузки с магнитофона. Всё работает в этой странице; файлы не покидают ' +
      'компьютер.',
    drop: (machine, facts) => 'Откройте или перетащите картинку (BMP, PNG, GIF, JPEG) или файл ленты' +
      (facts ? ` (${tapeExtensions(facts.machines)})` : '') + ' для проверки',
    tapeImage: 'Файл ленты',
    machine: 'Машина',
    machineItem: (machine) => `${machine.localName} (.${machine.extension})`,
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
    brightness: (machine, facts) => `Яркость${bounded(facts, 'brightness', ',')}:`,
    contrast: (machine, facts) => `Контраст${bounded(facts, 'contrast', ',')}:`,
    gamma: (machine, facts) => `Гамма${bounded(facts, 'gamma', ',')}:`,
    sharpen: (machine, facts) => `Резкость${bounded(facts, 'sharpen', ',')}:`,
    search: 'поиск',
    background: 'Прозрачное залить:',
    backgroundWhite: 'белым',
    backgroundBlack: 'черным',
    colour: 'выбранным цветом',
    autoChoice: (choice) => `Подобрано по картинке: ${choice}.`,
    warnings: {
      outsideStandardScreen: (warning) => `Стандартный экран вмещает только левые верхние ${warning.areaWidth} × ` +
        `${warning.areaHeight} картинки ${warning.width} × ${warning.height}; размер «под стандартный экран» ` +
        'впишет ее целиком.',
      runsPastMemoryEnd: (warning) => `${warning.cells} клеток файла с адреса ${warning.start} выходят за ` +
        `${warning.end}, конец памяти; меньший адрес загрузки или меньшая картинка уместят их.`,
    },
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
    downloadTape: (machine) => machine ? `Файл ленты (.${machine.extension})` : '',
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

// The bounds of a number the module takes, " (−100…100)", in the language's decimal sign and a true minus sign;
// nothing until the module has told them.
function bounded(facts, name, decimal) {
  const number = (value) => String(value).replace('-', '−').replace('.', decimal);
  return facts ? ` (${number(facts.bounds[name][0])}…${number(facts.bounds[name][1])})` : '';
}

// The extensions each machine writes its tape images with, as the invitation lists them: ".rkm, .rk".
function tapeExtensions(machines) {
  return machines.map((machine) => '.' + machine.extension).join(', ');
}

// The automatic choice told from the module's data, in the page's language, each step in the order it runs as the
// command line tells them ("photo, levels auto, gamma 1.6, sharpen 2, dither atkinson"): each of the command
// line's words as the language's table has it, numbers with its decimal sign.
function toldChoice(texts, choice) {
  const word = (name) => texts.autoWords[name] ?? name;
  const number = (value) => String(value).replace('.', texts === TEXTS.ru ? ',' : '.');
  const background = choice.background ? [`${word('background')} ${word(choice.background)}`] : [];
  if (choice.leftAsIs) {
    return [word(choice.kind), ...background, word('left as it is')].join(', ');
  }
  return [
    word(choice.kind),
    ...(choice.fitted ? [`${word('resize')} ${word('fit')}`] : []),
    ...background,
    ...(choice.evenLight ? [word('even light')] : []),
    word('levels auto'),
    ...(choice.lightened ? [`${word('gamma')} ${number(choice.gamma)}`] : []),
    ...(choice.sharpened ? [`${word('sharpen')} ${number(choice.sharpen)}`] : []),
    choice.threshold !== null ? `${word('threshold')} ${choice.threshold}` : `${word('dither')} ${word(choice.dither)}`,
    ...(choice.glyphThreshold !== null ? [`${word('glyph threshold')} ${choice.glyphThreshold}`] : []),
  ].join(', ');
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
