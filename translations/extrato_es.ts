<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>ExceptionGuard</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Error desconocido.</translation>
    </message>
</context>
<context>
    <name>FieldLabel</name>
    <message>
        <source>Valor</source>
        <translation>Importe</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Concepto</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Solução</source>
        <translation>Solución</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Obj. Custo</source>
        <translation>Obj. Costo</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Cuenta contable</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Fecha creación</translation>
    </message>
    <message>
        <source>Usuário Criação</source>
        <translation>Usuario creación</translation>
    </message>
    <message>
        <source>Dt Conciliação</source>
        <translation>Fecha conciliación</translation>
    </message>
    <message>
        <source>Usuário Conciliação</source>
        <translation>Usuario conciliación</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Lançamentos</source>
        <translation>Movimientos</translation>
    </message>
    <message>
        <source>Total Débito</source>
        <translation>Total débito</translation>
    </message>
    <message>
        <source>Total Crédito</source>
        <translation>Total crédito</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>D/C</source>
        <translation>D/C</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón social</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Compromiso</translation>
    </message>
    <message>
        <source>Número Conta</source>
        <translation>Número de cuenta</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
</context>
<context>
    <name>FieldValue</name>
    <message>
        <source>Débito</source>
        <translation>Débito</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Crédito</translation>
    </message>
    <message>
        <source>Aberto</source>
        <translation>Abierto</translation>
    </message>
    <message>
        <source>Divergente</source>
        <translation>Divergente</translation>
    </message>
    <message>
        <source>Conciliado</source>
        <translation>Conciliado</translation>
    </message>
    <message>
        <source>Automático</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
</context>
<context>
    <name>ImportMessages</name>
    <message>
        <source>Crédito</source>
        <translation>Crédito</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Débito</translation>
    </message>
    <message>
        <source>Histórico Bancário %1 não cadastrado!</source>
        <translation>¡Concepto bancario %1 no registrado!</translation>
    </message>
    <message>
        <source>O Histórico Bancário %1 não tem Espécie de Movimento configurada! Escolha outro histórico de %2.</source>
        <translation>¡El concepto bancario %1 no tiene tipo de movimiento configurado! Elija otro concepto de %2.</translation>
    </message>
    <message>
        <source>O Histórico Bancário %1 tem Espécie de Movimento de %2 e não pode ser o Histórico de %3! Por favor, verifique!</source>
        <translation>¡El concepto bancario %1 tiene tipo de movimiento de %2 y no puede ser el concepto de %3! Por favor, verifique.</translation>
    </message>
    <message>
        <source>Já existe correspondência para esse histórico neste banco!</source>
        <translation>¡Ya existe una correspondencia para este concepto en este banco!</translation>
    </message>
    <message>
        <source>Já existe correspondência para esse histórico neste banco, fora de uso! Coloque-a em uso no Cadastro de Bancos na Guia Extrato Bancário.</source>
        <translation>¡Ya existe una correspondencia para este concepto en este banco, fuera de uso! Póngala en uso en el Registro de Bancos, pestaña Extracto Bancario.</translation>
    </message>
    <message>
        <source>Informe o histórico do banco!</source>
        <translation>¡Informe el concepto del banco!</translation>
    </message>
    <message>
        <source>O histórico do banco tem no máximo %1 caracteres!</source>
        <translation>¡El concepto del banco tiene como máximo %1 caracteres!</translation>
    </message>
    <message>
        <source>Banco %1 não cadastrado!</source>
        <translation>¡Banco %1 no registrado!</translation>
    </message>
    <message>
        <source>Informe o Histórico Bancário de Crédito, o de Débito ou ambos!</source>
        <translation>¡Informe el concepto bancario de crédito, el de débito o ambos!</translation>
    </message>
    <message>
        <source>Processo Cancelado!</source>
        <translation>¡Proceso cancelado!</translation>
    </message>
    <message>
        <source> ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) </source>
        <translation> ATENCIÓN: este archivo contiene movimientos del/de los día(s) </translation>
    </message>
    <message>
        <source> conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por favor verifique!</source>
        <translation> conciliado(s). Es necesario deshacer la conciliación manualmente. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Já existe um Extrato Importado para a data </source>
        <translation>Ya existe un extracto importado para la fecha </translation>
    </message>
    <message>
        <source> nesta mesma Conta Corrente! É necessário excluí-lo</source>
        <translation> en esta misma cuenta corriente. Es necesario eliminarlo</translation>
    </message>
    <message>
        <source>para conseguir importa-lo novamete! Por favor, verifique!</source>
        <translation>para poder importarlo de nuevo. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Arquivo Importado com Sucesso! </source>
        <translation>¡Archivo importado con éxito! </translation>
    </message>
    <message>
        <source>Arquivo Importado com Sucesso!</source>
        <translation>¡Archivo importado con éxito!</translation>
    </message>
    <message>
        <source> ATENÇÃO: este arquivo continha lançamentos do dia </source>
        <translation> ATENCIÓN: este archivo contenía movimientos del día </translation>
    </message>
    <message>
        <source> e por isso a conciliação deste dia foi aberta, por favor, verifique o mesmo e o concilie novamente!</source>
        <translation> y por eso la conciliación de ese día se abrió; por favor, revíselo y concílielo de nuevo.</translation>
    </message>
    <message>
        <source>Outra importação de extrato está em andamento neste banco de dados. Aguarde o término dela e importe o arquivo novamente.</source>
        <translation>Otra importación de extracto está en curso en esta base de datos. Espere a que termine e importe el archivo de nuevo.</translation>
    </message>
    <message>
        <source>Saldo inicial do arquivo (%1) difere do saldo final do dia %2 (%3): diferença %4. Pode faltar um arquivo entre %5 e %6.</source>
        <translation>El saldo inicial del archivo (%1) difiere del saldo final del día %2 (%3): diferencia %4. Puede faltar un archivo entre %5 y %6.</translation>
    </message>
    <message>
        <source>Saldo inicial informado no arquivo (%1) não confere com o saldo final menos os lançamentos (%2): a continuidade usa %2.</source>
        <translation>El saldo inicial que informa el archivo (%1) no coincide con el saldo final menos los movimientos (%2): la continuidad usa %2.</translation>
    </message>
    <message>
        <source> O banco informa como saldo inicial o saldo do fim do dia %1.</source>
        <translation> El banco informa como saldo inicial el saldo al final del día %1.</translation>
    </message>
    <message>
        <source>A Espécie de Movimento </source>
        <translation>El tipo de movimiento </translation>
    </message>
    <message>
        <source> não foi Cadastrada. Por favor, verifique!</source>
        <translation> no está registrado. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Processo Cancelado!
 ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) </source>
        <translation>¡Proceso cancelado!
 ATENCIÓN: este archivo contiene movimientos del/de los día(s) </translation>
    </message>
</context>
<context>
    <name>ImportProgressDialog</name>
    <message>
        <source>Importação de Extrato Bancário</source>
        <translation>Importación de extracto bancario</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Lendo o arquivo...</source>
        <translation>Leyendo el archivo...</translation>
    </message>
    <message>
        <source>Gravando as linhas do arquivo...</source>
        <translation>Grabando las líneas del archivo...</translation>
    </message>
    <message>
        <source>Validando as linhas importadas...</source>
        <translation>Validando las líneas importadas...</translation>
    </message>
    <message>
        <source>Gravando o extrato bancário...</source>
        <translation>Grabando el extracto bancario...</translation>
    </message>
    <message>
        <source>Gravação do extrato cancelada. Nenhum lançamento foi gravado.</source>
        <translation>Grabación del extracto cancelada. No se grabó ningún movimiento.</translation>
    </message>
    <message>
        <source>Importação do arquivo cancelada. Nenhuma linha foi importada.</source>
        <translation>Importación del archivo cancelada. No se importó ninguna línea.</translation>
    </message>
</context>
<context>
    <name>InconsistencyTexts</name>
    <message>
        <source>Arquivo Inválido! Código do Banco não Confere!</source>
        <translation>¡Archivo inválido! ¡El código del banco no coincide!</translation>
    </message>
    <message>
        <source>Verificar se o banco informado no arquivo é o %1 - %2.</source>
        <translation>Verificar si el banco indicado en el archivo es el %1 - %2.</translation>
    </message>
    <message>
        <source>A Conta Corrente informada na tela é diferente da que está no arquivo (%1)!</source>
        <translation>¡La cuenta corriente indicada en la pantalla es distinta de la del archivo (%1)!</translation>
    </message>
    <message>
        <source>Voltar na tela principal e informar a Conta Corrente correta.</source>
        <translation>Volver a la pantalla principal e indicar la cuenta corriente correcta.</translation>
    </message>
    <message>
        <source>Agência não configurada no Sistema!</source>
        <translation>¡Agencia no configurada en el sistema!</translation>
    </message>
    <message>
        <source>Cadastrar a Agência %1 no Cadastro de Agência.</source>
        <translation>Registrar la agencia %1 en el registro de agencias.</translation>
    </message>
    <message>
        <source>Conta Corrente não configurada no Sistema!</source>
        <translation>¡Cuenta corriente no configurada en el sistema!</translation>
    </message>
    <message>
        <source>Cadastrar a Conta Corrente %1 no Cadastro de Conta Corrente.</source>
        <translation>Registrar la cuenta corriente %1 en el registro de cuentas corrientes.</translation>
    </message>
    <message>
        <source>Histórico Bancário não configurado no Sistema!</source>
        <translation>¡Concepto bancario no configurado en el sistema!</translation>
    </message>
    <message>
        <source>Cadastrar o Histórico Bancário Correspondente de %1 no Cadastro de Bancos na Guia Extrato Bancário, para o histórico %2 e Banco %3.</source>
        <translation>Registrar el concepto bancario correspondiente de %1 en el registro de bancos, pestaña Extracto bancario, para el concepto %2 y el banco %3.</translation>
    </message>
    <message>
        <source>Espécie de Movimento Inválida!</source>
        <translation>¡Tipo de movimiento inválido!</translation>
    </message>
    <message>
        <source>A Espécie de Movimento encontrada para o histórico %1 é %2. Esta não confere com a espécie %3 configurada no Sistema para o Histórico Correspondente %4. É necessário reconfigurar!</source>
        <translation>El tipo de movimiento encontrado para el concepto %1 es %2. No coincide con el tipo %3 configurado en el sistema para el concepto correspondiente %4. ¡Es necesario reconfigurarlo!</translation>
    </message>
    <message>
        <source>Histórico Bancário de %1 não configurado no Sistema!</source>
        <translation>¡Concepto bancario de %1 no configurado en el sistema!</translation>
    </message>
    <message>
        <source>Cadastrar o Histórico de %1 no Cadastro de Bancos na Guia Extrato Bancário para o campo %2, para o histórico %3 e Banco %4.</source>
        <translation>Registrar el concepto de %1 en el registro de bancos, pestaña Extracto bancario, para el campo %2, para el concepto %3 y el banco %4.</translation>
    </message>
    <message>
        <source>Já Existe Extrato Bancário para essa Data e Conta!</source>
        <translation>¡Ya existe un extracto bancario para esta fecha y cuenta!</translation>
    </message>
    <message>
        <source>Excluir o Extrato existente para a data %1 e Conta %2.</source>
        <translation>Borrar el extracto existente de la fecha %1 y la cuenta %2.</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Espécie de Movimento</source>
        <translation>Tipo de movimiento</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Concepto</translation>
    </message>
    <message>
        <source>Saldo</source>
        <translation>Saldo</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Débito</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Crédito</translation>
    </message>
</context>
<context>
    <name>MensagemLancamento</name>
    <message>
        <source>O Extrato Bancário não está em aberto. O Histórico não pode ser alterado. !</source>
        <translation>El extracto bancario no está abierto. El concepto no se puede cambiar.</translation>
    </message>
    <message>
        <source>Histórico Bancário inexistente !</source>
        <translation>¡Concepto bancario inexistente!</translation>
    </message>
    <message>
        <source>O Histórico não pode ser alterado pois o novo historico Gera Crédito Indefinido, divergindo do anterior! Faça um novo lançamento</source>
        <translation>El concepto no se puede cambiar porque el nuevo concepto genera crédito indefinido, a diferencia del anterior. Haga un movimiento nuevo.</translation>
    </message>
    <message>
        <source>O Histórico não pode ser alterado pois o novo historico Não Gera Crédito Indefinido, divergindo do anterior! Faça um novo lançamento</source>
        <translation>El concepto no se puede cambiar porque el nuevo concepto no genera crédito indefinido, a diferencia del anterior. Haga un movimiento nuevo.</translation>
    </message>
    <message>
        <source>Empenho não encontrado!!</source>
        <translation>¡Compromiso no encontrado!</translation>
    </message>
    <message>
        <source>Empenho Desativado!!</source>
        <translation>¡Compromiso desactivado!</translation>
    </message>
    <message>
        <source>Empenho não ativado para Financeiro!!</source>
        <translation>¡Compromiso no activado para Finanzas!</translation>
    </message>
    <message>
        <source>Objeto de Custo não esta Ativo !</source>
        <translation>¡El objeto de costo no está activo!</translation>
    </message>
    <message>
        <source>Objeto de Custo não cadastrado ou não pertence a Conta Contábil informada !</source>
        <translation>¡Objeto de costo no registrado o no pertenece a la cuenta contable indicada!</translation>
    </message>
    <message>
        <source>Cliente não encontrado!</source>
        <translation>¡Cliente no encontrado!</translation>
    </message>
    <message>
        <source>Espécie de Movimento inexistente !</source>
        <translation>¡Tipo de movimiento inexistente!</translation>
    </message>
    <message>
        <source>Espécie de Movimento não informada !</source>
        <translation>¡Tipo de movimiento no indicado!</translation>
    </message>
    <message>
        <source>Valor inválido. !</source>
        <translation>Importe inválido.</translation>
    </message>
    <message>
        <source>Quando a Origem foi Automático, Só é pemitido alterar o Histórico para o mesmo tipo de Espécie do Histórico anterior. Verifique!</source>
        <translation>Cuando el origen es Automático, solo se permite cambiar el concepto por otro del mismo tipo que el anterior. ¡Verifique!</translation>
    </message>
    <message>
        <source>Empenho não permitido!<byte value="xd"/>O Histórico informado gera Movimento Bancário porém o Empenho não permite essa geração.</source>
        <translation>¡Compromiso no permitido!<byte value="xd"/>El concepto indicado genera movimiento bancario, pero el compromiso no lo permite.</translation>
    </message>
    <message>
        <source>Objeto de Custo não cadastrado ou não pertence ao empenho informado !</source>
        <translation>¡Objeto de costo no registrado o no pertenece al compromiso indicado!</translation>
    </message>
    <message>
        <source>Objeto de Custo não cadastrado ou não pertence à Conta Contábil informada !</source>
        <translation>¡Objeto de costo no registrado o no pertenece a la cuenta contable indicada!</translation>
    </message>
    <message>
        <source>Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! </source>
        <translation>¡Objeto de costo no permitido para esta cuenta contable! Verifique la tabla de prorrateo.</translation>
    </message>
    <message>
        <source>Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano de Contas! </source>
        <translation>¡Cuenta contable inválida, de otra empresa o no visible en el módulo financiero! Es necesario configurarla en el plan de cuentas.</translation>
    </message>
</context>
<context>
    <name>Query</name>
    <message>
        <source>Não é possível alterar uma consulta somente leitura.</source>
        <translation>No se puede modificar una consulta de solo lectura.</translation>
    </message>
    <message>
        <source>Não é possível incluir numa consulta somente leitura.</source>
        <translation>No se puede añadir a una consulta de solo lectura.</translation>
    </message>
    <message>
        <source>Não há registro para excluir.</source>
        <translation>No hay registro para borrar.</translation>
    </message>
    <message>
        <source>Não é possível excluir numa consulta somente leitura.</source>
        <translation>No se puede borrar en una consulta de solo lectura.</translation>
    </message>
</context>
<context>
    <name>RB_Inconsistencias</name>
    <message>
        <source>Relatório de Inconsistências</source>
        <translation>Informe de inconsistencias</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Solução</source>
        <translation>Solución</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>Documento:</source>
        <translation>Documento:</translation>
    </message>
    <message>
        <source>Histórico:</source>
        <translation>Concepto:</translation>
    </message>
    <message>
        <source>Número de inconsistências encontradas: </source>
        <translation>Número de inconsistencias encontradas: </translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>Usuario:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
</context>
<context>
    <name>ReportDevices</name>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>No se pudo grabar el archivo %1.</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório.</source>
        <translation>No se pudo imprimir el informe.</translation>
    </message>
</context>
<context>
    <name>ReportViewer</name>
    <message>
        <source>Nenhuma página</source>
        <translation>Ninguna página</translation>
    </message>
</context>
<context>
    <name>TF_CadastroCorrespondencia</name>
    <message>
        <source>Crédito</source>
        <translation>Crédito</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Débito</translation>
    </message>
    <message>
        <source>sem Espécie de Movimento</source>
        <translation>sin tipo de movimiento</translation>
    </message>
    <message>
        <source>Cadastrar Correspondência</source>
        <translation>Registrar correspondencia</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Histórico do Banco</source>
        <translation>Concepto del banco</translation>
    </message>
    <message>
        <source>Busca</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>Histórico exato</source>
        <translation>Concepto exacto</translation>
    </message>
    <message>
        <source>Históricos que começam com o texto</source>
        <translation>Conceptos que empiezan por el texto</translation>
    </message>
    <message>
        <source>Histórico de Crédito</source>
        <translation>Concepto de crédito</translation>
    </message>
    <message>
        <source>Histórico de Débito</source>
        <translation>Concepto de débito</translation>
    </message>
    <message>
        <source>Pesquisar Histórico Bancário</source>
        <translation>Buscar concepto bancario</translation>
    </message>
    <message>
        <source>Em uso</source>
        <translation>En uso</translation>
    </message>
    <message>
        <source>Histórico Bancário não cadastrado</source>
        <translation>Concepto bancario no registrado</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid5</name>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Graba</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modifica</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Búsqueda</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TF_ExtratoBancario</name>
    <message>
        <source>Lançamento de Extrato Bancário</source>
        <translation>Extracto bancario</translation>
    </message>
    <message>
        <source>Importar Extrato Bancário</source>
        <translation>Importar extracto bancario</translation>
    </message>
    <message>
        <source>&amp;Desfazer Conciliação</source>
        <translation>&amp;Deshacer conciliación</translation>
    </message>
    <message>
        <source>Pesquisa a conta corrente (F3)</source>
        <translation>Busca la cuenta corriente (F3)</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Cuenta corriente</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Desfazer I&amp;mportar</source>
        <translation>Deshacer i&amp;mportación</translation>
    </message>
    <message>
        <source>I&amp;mportar</source>
        <translation>I&amp;mportar</translation>
    </message>
    <message>
        <source>Det&amp;alhes</source>
        <translation>Det&amp;alles</translation>
    </message>
    <message>
        <source>Número de conta inválido</source>
        <translation>Número de cuenta inválido</translation>
    </message>
    <message>
        <source>Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!</source>
        <translation>¡Cuenta no encontrada o no pertenece a esta empresa! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Conta não encontrada! Por favor, verifique!</source>
        <translation>¡Cuenta no encontrada! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Deseja desfazer a importação do arquivo de extrato bancário do dia : %1 ?</source>
        <translation>¿Desea deshacer la importación del archivo de extracto bancario del día %1?</translation>
    </message>
    <message>
        <source>Exclusão do extrato bancário concluído! </source>
        <translation>¡Borrado del extracto bancario concluido!</translation>
    </message>
    <message>
        <source>Deseja desfazer a conciliação?</source>
        <translation>¿Desea deshacer la conciliación?</translation>
    </message>
</context>
<context>
    <name>TF_ExtratoBancarioDetalhe</name>
    <message>
        <source>Detalhes Lançamento de Extrato Bancário</source>
        <translation>Detalle del extracto bancario</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Cuenta corriente</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Aberto</source>
        <translation>Abierto</translation>
    </message>
    <message>
        <source>Conciliado</source>
        <translation>Conciliado</translation>
    </message>
    <message>
        <source>Divergente</source>
        <translation>Divergente</translation>
    </message>
    <message>
        <source>Inclui itens de Critério</source>
        <translation>Añade líneas</translation>
    </message>
    <message>
        <source>Altera item de Critério</source>
        <translation>Modifica la línea</translation>
    </message>
    <message>
        <source>Exclui item de Critério</source>
        <translation>Borra la línea</translation>
    </message>
    <message>
        <source>Não existe nenhum registro para ser excluído!</source>
        <translation>¡No hay ningún registro para borrar!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>Este lançamento foi alterado ou excluído em outra estação depois de lido, e a sua alteração não foi gravada. A tela mostra agora o que está gravado; verifique e refaça a alteração.</source>
        <translation>Este movimiento fue modificado o borrado en otro puesto después de leerlo, y su cambio no se grabó. La pantalla muestra ahora lo grabado; verifique y repita el cambio.</translation>
    </message>
</context>
<context>
    <name>TF_ExtratoBancarioImportacaoExtrato</name>
    <message>
        <source>Importação de Extrato</source>
        <translation>Importación de extracto</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Cuenta corriente</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Alterar</source>
        <translation>Modificar</translation>
    </message>
    <message>
        <source>Próxima inconsistência (F3)</source>
        <translation>Próxima inconsistencia (F3)</translation>
    </message>
    <message>
        <source>Totais</source>
        <translation>Totales</translation>
    </message>
    <message>
        <source>Lançamentos</source>
        <translation>Movimientos</translation>
    </message>
    <message>
        <source>Débito</source>
        <translation>Débito</translation>
    </message>
    <message>
        <source>Crédito</source>
        <translation>Crédito</translation>
    </message>
    <message>
        <source>Extrato Importado com Inconsistências! Por favor verifique!</source>
        <translation>¡Extracto importado con inconsistencias! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Extrato Importado com Sucesso!</source>
        <translation>¡Extracto importado con éxito!</translation>
    </message>
    <message>
        <source>Não existe Inconsistências</source>
        <translation>No hay inconsistencias</translation>
    </message>
    <message>
        <source>Deseja realmente sair sem gravar o extrato importado?</source>
        <translation>¿Desea realmente salir sin grabar el extracto importado?</translation>
    </message>
    <message>
        <source>Saldos do arquivo</source>
        <translation>Saldos del archivo</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Saldo inicial</source>
        <translation>Saldo inicial</translation>
    </message>
    <message>
        <source>Créditos</source>
        <translation>Créditos</translation>
    </message>
    <message>
        <source>Débitos</source>
        <translation>Débitos</translation>
    </message>
    <message>
        <source>Saldo final</source>
        <translation>Saldo final</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Diferencia</translation>
    </message>
    <message>
        <source>confere</source>
        <translation>coincide</translation>
    </message>
</context>
<context>
    <name>TF_ExtratoBancarioImportar</name>
    <message>
        <source>Selecione o arquivo a ser importado</source>
        <translation>Seleccione el archivo a importar</translation>
    </message>
    <message>
        <source>Arquivos Texto (*.ret)</source>
        <translation>Archivos de texto (*.ret)</translation>
    </message>
    <message>
        <source>Arquivos Texto (*.txt)</source>
        <translation>Archivos de texto (*.txt)</translation>
    </message>
    <message>
        <source>Arquivos OFX (*.ofx)</source>
        <translation>Archivos OFX (*.ofx)</translation>
    </message>
    <message>
        <source>Todos (*.*)</source>
        <translation>Todos (*.*)</translation>
    </message>
    <message>
        <source>O endereço do documento do layout TXT não está configurado.</source>
        <translation>La dirección del documento del formato TXT no está configurada.</translation>
    </message>
    <message>
        <source>O documento do layout TXT não foi encontrado: </source>
        <translation>No se encontró el documento del formato TXT: </translation>
    </message>
    <message>
        <source>Não foi possível abrir o documento do layout TXT: </source>
        <translation>No se pudo abrir el documento del formato TXT: </translation>
    </message>
    <message>
        <source>ATENÇÃO! A Data Inicial deve ser menor ou igual a Data Final. Por favor verifique.</source>
        <translation>¡ATENCIÓN! La fecha inicial debe ser menor o igual a la fecha final. Por favor, verifique.</translation>
    </message>
    <message>
        <source>É necessário informar um arquivo para ser importado !</source>
        <translation>¡Es necesario indicar un archivo para importar!</translation>
    </message>
    <message>
        <source>Arquivo Inexistente !</source>
        <translation>¡Archivo inexistente!</translation>
    </message>
    <message>
        <source>Não existe dados para o período selecionado.! </source>
        <translation>No hay datos para el período seleccionado.</translation>
    </message>
</context>
<context>
    <name>TF_ExtratoBancarioRelatorio</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Listagem Lançamento de Extrato Bancário</source>
        <translation>Listado de extractos bancarios</translation>
    </message>
    <message>
        <source>Banco:</source>
        <translation>Banco:</translation>
    </message>
    <message>
        <source>Agência:</source>
        <translation>Agencia:</translation>
    </message>
    <message>
        <source>Conta:</source>
        <translation>Cuenta:</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Lançamento</source>
        <translation>Movimientos</translation>
    </message>
    <message>
        <source>Total Débito</source>
        <translation>Total débito</translation>
    </message>
    <message>
        <source>Total Crédito</source>
        <translation>Total crédito</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Fecha creación</translation>
    </message>
    <message>
        <source>Usuário Criação</source>
        <translation>Usuario creación</translation>
    </message>
    <message>
        <source>Dt.</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Conferência Extrato Bancário</source>
        <translation>Verificación del extracto bancario</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Data:</source>
        <translation>Fecha:</translation>
    </message>
    <message>
        <source>Conta Corrente:</source>
        <translation>Cuenta corriente:</translation>
    </message>
    <message>
        <source>Situação:</source>
        <translation>Estado:</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Concepto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Importe</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Cuenta contable</translation>
    </message>
    <message>
        <source>Objeto</source>
        <translation>Objeto</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>Usuario:</translation>
    </message>
    <message>
        <source>Imprime Extrato Bancário</source>
        <translation>Imprime extracto bancario</translation>
    </message>
    <message>
        <source>Relatório</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>Listagem</source>
        <translation>Listado</translation>
    </message>
    <message>
        <source>Conferência</source>
        <translation>Verificación</translation>
    </message>
    <message>
        <source>Usuário: </source>
        <translation>Usuario: </translation>
    </message>
</context>
<context>
    <name>TF_PesquisaBase</name>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaPorColuna</name>
    <message>
        <source>Comparação desconhecida: %1</source>
        <translation>Comparación desconocida: %1</translation>
    </message>
    <message>
        <source>Escolha a coluna da pesquisa.</source>
        <translation>Elija la columna de la búsqueda.</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Salvar relatório</source>
        <translation>Guardar informe</translation>
    </message>
    <message>
        <source>Arquivo PDF (*.pdf)</source>
        <translation>Archivo PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>TF_Print_Form5</name>
    <message>
        <source>Exportação concluída! 
Deseja visualizar a planilha?</source>
        <translation>¡Exportación concluida! 
¿Desea ver la hoja de cálculo?</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Proceso concluido ::.</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>¡Error al generar el archivo! Por favor, verifique si está instalado Office u OpenOffice.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.
Verifique se algum destes softwares estão instalado!</source>
        <translation>No se pudo iniciar Microsoft Excel ni OpenOffice.
¡Verifique si alguno de ellos está instalado!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. 
Deseja sobrescrever o arquivo existente?</source>
        <translation>El archivo indicado ya existe. 
¿Desea sobrescribir el archivo existente?</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Informe exportado con éxito</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
    <message>
        <source>Total:%1</source>
        <translation>Total:%1</translation>
    </message>
</context>
<context>
    <name>TF_RelatorioExportar</name>
    <message>
        <source>Não foi informado o caminho para salvar o arquivo. Por favor, verifique!</source>
        <translation>No se indicó la ruta para guardar el archivo. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Nenhum relatório para exportar.</source>
        <translation>Ningún informe para exportar.</translation>
    </message>
    <message>
        <source>Nenhuma consulta para exportar.</source>
        <translation>Ninguna consulta para exportar.</translation>
    </message>
</context>
<context>
    <name>TF_Relatorio_Default5</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Título del informe</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Página:</translation>
    </message>
</context>
<context>
    <name>Value</name>
    <message>
        <source>&apos;%1&apos; não é um valor numérico válido</source>
        <translation>&apos;%1&apos; no es un valor numérico válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida</source>
        <translation>&apos;%1&apos; no es una fecha válida</translation>
    </message>
</context>
</TS>
